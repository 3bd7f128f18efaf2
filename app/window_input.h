#pragma once
// What the player does to the window, as the session hears it: mouse and touch become
// pointer input at stage coordinates, keys go to the lifecycle, and the window losing and
// regaining focus deactivates and activates the application.
#include <SDL.h>

#include <optional>

#include "app/session.h"
#include "app/window_presenter.h"

namespace app {

class WindowInput {
public:
    WindowInput(Session& session, const WindowPresenter& presenter) : session_(session), presenter_(presenter) {}

    void handle(const SDL_Event& event);

    // The player closed the window.
    bool closeRequested() const { return closeRequested_; }
    // The window lost what it showed (uncovered, resized) and needs the picture again.
    bool takeRepaintRequest();
    // Where the mouse is over the stage, while it is inside the window.
    std::optional<platform::Point> mousePosition() const { return mouse_; }

private:
    platform::Point toStage(double windowX, double windowY) const;
    void mouseButton(const SDL_MouseButtonEvent& button);
    void mouseMotion(const SDL_MouseMotionEvent& motion);
    void finger(const SDL_TouchFingerEvent& finger);
    void key(const SDL_KeyboardEvent& key);
    void windowEvent(const SDL_WindowEvent& window);
    void deactivate();
    void activate();

    Session& session_;
    const WindowPresenter& presenter_;
    std::optional<platform::Point> mouse_;
    std::optional<SDL_FingerID> finger_;  // the one finger that acts as the pointer
    bool deactivated_ = false;            // by this window, as opposed to by an ad card
    bool repaint_ = false;
    bool closeRequested_ = false;
};

}  // namespace app
