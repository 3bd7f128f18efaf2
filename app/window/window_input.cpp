#include "app/window/window_input.h"

#include "platform/sdl/sdl_keys.h"
#include "platform/render/window_mapping.h"

namespace app {

void WindowInput::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT: closeRequested_ = true; break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: mouseButton(event.button); break;
        case SDL_MOUSEMOTION: mouseMotion(event.motion); break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: finger(event.tfinger); break;
        case SDL_KEYDOWN: key(event.key); break;
        case SDL_WINDOWEVENT: windowEvent(event.window); break;
        // A phone sends the application to the background and back without a window event.
        case SDL_APP_WILLENTERBACKGROUND: deactivate(); break;
        case SDL_APP_DIDENTERFOREGROUND: activate(); break;
        default: break;
    }
}

bool WindowInput::takeRepaintRequest() {
    bool wanted = repaint_;
    repaint_ = false;
    return wanted;
}

platform::Point WindowInput::toStage(double windowX, double windowY) const {
    WindowSize size = presenter_.size();
    return platform::windowToStage(windowX, windowY, platform::stageFrame(size.width, size.height, shape_));
}

void WindowInput::mouseButton(const SDL_MouseButtonEvent& button) {
    // SDL repeats every touch as a mouse event too; the finger events already carried it.
    if (button.which == SDL_TOUCH_MOUSEID || button.button != SDL_BUTTON_LEFT) return;
    platform::Point p = toStage(button.x, button.y);
    mouse_ = p;
    if (button.type == SDL_MOUSEBUTTONDOWN)
        press(p);
    else
        release(p);
}

void WindowInput::mouseMotion(const SDL_MouseMotionEvent& motion) {
    if (motion.which == SDL_TOUCH_MOUSEID) return;
    platform::Point p = toStage(motion.x, motion.y);
    mouse_ = p;
    move(p);
}

void WindowInput::finger(const SDL_TouchFingerEvent& finger) {
    // The stage has one pointer: the first finger down is it until it lifts.
    if (finger.type == SDL_FINGERDOWN) {
        if (finger_) return;
        finger_ = finger.fingerId;
    } else if (finger_ != finger.fingerId) {
        return;
    }
    // Finger coordinates are fractions of the window.
    WindowSize size = presenter_.size();
    platform::Point p = toStage(finger.x * size.width, finger.y * size.height);
    if (finger.type == SDL_FINGERDOWN) {
        press(p);
    } else if (finger.type == SDL_FINGERMOTION) {
        move(p);
    } else {
        finger_.reset();
        release(p);
    }
}

void WindowInput::key(const SDL_KeyboardEvent& key) {
    // A held key would open and close the game's dialogs at the keyboard's repeat rate.
    if (key.repeat) return;
    // While recording, F12 marks the state reached, for the replay to check; the game
    // never hears it.
    if (recorder_ && key.keysym.sym == SDLK_F12) {
        recorder_->checkpoint();
        return;
    }
    const bool ctrl = (key.keysym.mod & KMOD_CTRL) != 0;
    const platform::Key mapped = platform::mapKey(key.keysym.sym, ctrl);
    if (recorder_) recorder_->key(mapped);
    // Whether or not the game suppressed it, a desktop key has no default action of its
    // own: Back does not close the window; the game ends itself when it wants to.
    session_.lifecycle().key(mapped);
}

void WindowInput::windowEvent(const SDL_WindowEvent& window) {
    switch (window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST: deactivate(); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: activate(); break;
        case SDL_WINDOWEVENT_CLOSE: closeRequested_ = true; break;
        case SDL_WINDOWEVENT_LEAVE: mouse_.reset(); break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED: repaint_ = true; break;
        default: break;
    }
}

void WindowInput::press(platform::Point p) {
    if (recorder_) recorder_->press(p);
    session_.pointerPress(p);
}

void WindowInput::move(platform::Point p) {
    if (recorder_) recorder_->move(p);
    session_.pointerMove(p);
}

void WindowInput::release(platform::Point p) {
    if (recorder_) recorder_->release(p);
    session_.pointerRelease(p);
}

void WindowInput::deactivate() {
    // Once per absence. And while a full-screen ad holds the application in the background,
    // the ad brings it back, so the window leaves that deactivation to it.
    if (deactivated_ || !session_.lifecycle().active()) return;
    deactivated_ = true;
    if (recorder_) recorder_->deactivate();
    session_.lifecycle().fire(platform::LifecycleEvent::Deactivate);
}

void WindowInput::activate() {
    if (!deactivated_) return;
    deactivated_ = false;
    if (recorder_) recorder_->activate();
    session_.lifecycle().fire(platform::LifecycleEvent::Activate);
    session_.lifecycle().fire(platform::LifecycleEvent::DisplayActivate);
}

}  // namespace app
