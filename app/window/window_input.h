#pragma once
// What the player does to the window, as the session hears it: mouse and touch become
// pointer input at stage coordinates, keys go to the lifecycle, and the window losing and
// regaining focus deactivates and activates the application.
#include <SDL.h>

#include <optional>

#include "app/session.h"
#include "app/tools/session_recorder.h"
#include "app/window/window_presenter.h"
#include "platform/render/window_mapping.h"

namespace app {

class WindowInput {
public:
    WindowInput(Session& session, const WindowPresenter& presenter,
                platform::StageShape shape = platform::StageShape::Stretched)
        : session_(session), presenter_(presenter), shape_(shape) {}

    void handle(const SDL_Event& event);

    // The player closed the window.
    bool closeRequested() const { return closeRequested_; }
    // The window lost what it showed (uncovered, resized) and needs the picture again.
    bool takeRepaintRequest();
    // Where the mouse is over the stage, while it is inside the window.
    std::optional<platform::Point> mousePosition() const { return mouse_; }
    // Writes each input down as it is delivered; F12 then writes the state reached.
    void record(SessionRecorder* recorder) { recorder_ = recorder; }

private:
    platform::Point toStage(double windowX, double windowY) const;
    void mouseButton(const SDL_MouseButtonEvent& button);
    void mouseMotion(const SDL_MouseMotionEvent& motion);
    void finger(const SDL_TouchFingerEvent& finger);
    void key(const SDL_KeyboardEvent& key);
    void windowEvent(const SDL_WindowEvent& window);
    // The pointer's input, to the session and to the recording.
    void press(platform::Point p);
    void move(platform::Point p);
    void release(platform::Point p);
    void deactivate();
    void activate();

    Session& session_;
    const WindowPresenter& presenter_;
    platform::StageShape shape_;
    std::optional<platform::Point> mouse_;
    std::optional<SDL_FingerID> finger_;  // the one finger that acts as the pointer
    bool deactivated_ = false;            // by this window, as opposed to by an ad card
    bool repaint_ = false;
    bool closeRequested_ = false;
    SessionRecorder* recorder_ = nullptr;
};

}  // namespace app
