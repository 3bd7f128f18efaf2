#pragma once
// Hidden aids for unattended runs of the window (the Xvfb smoke test, QA scripts), set
// through the environment:
//   ESCAPE_WINDOW_SHOT=FILE.png        writes the stage picture, 800x480
//   ESCAPE_WINDOW_SHOWN_SHOT=FILE.png  writes what the window shows, at the window's size
//   ESCAPE_WINDOW_SHOT_AFTER_MS=N      when to write them, in real time (default 3000)
//   ESCAPE_QUIT_AFTER_MS=N             closes the window as a player would, by SDL_QUIT
#include <cstdint>
#include <optional>
#include <string>

#include "app/session.h"
#include "app/window/window_presenter.h"

namespace app {

class WindowDebugAids {
public:
    static WindowDebugAids fromEnvironment();

    // Called once per loop iteration, after the window shows the current picture.
    void tick(std::int64_t realMs, Session& session, WindowPresenter& presenter);

private:
    void writeShots(Session& session, WindowPresenter& presenter);

    std::string shotPath_;
    std::string shownShotPath_;
    std::int64_t shotAfterMs_ = 3000;
    std::optional<std::int64_t> quitAfterMs_;
    bool shotsWritten_ = false;
    bool quitSent_ = false;
};

}  // namespace app
