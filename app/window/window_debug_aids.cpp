#include "app/window/window_debug_aids.h"

#include <SDL.h>

#include <cerrno>
#include <cstdlib>
#include <iostream>

#include "app/script/stage_picture.h"

namespace app {
namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// A millisecond count from the environment; none when unset, and none with a warning when
// it is not a whole number of zero or more.
std::optional<std::int64_t> millisecondsFrom(const char* name) {
    std::string text = environment(name);
    if (text.empty()) return std::nullopt;
    errno = 0;
    char* end = nullptr;
    long long value = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || value < 0) {
        std::cerr << "escape-room: ignoring " << name << "=" << text << ": not a number of milliseconds\n";
        return std::nullopt;
    }
    return value;
}

}  // namespace

WindowDebugAids WindowDebugAids::fromEnvironment() {
    WindowDebugAids aids;
    aids.shotPath_ = environment("ESCAPE_WINDOW_SHOT");
    aids.shownShotPath_ = environment("ESCAPE_WINDOW_SHOWN_SHOT");
    if (auto after = millisecondsFrom("ESCAPE_WINDOW_SHOT_AFTER_MS")) aids.shotAfterMs_ = *after;
    aids.quitAfterMs_ = millisecondsFrom("ESCAPE_QUIT_AFTER_MS");
    return aids;
}

void WindowDebugAids::tick(std::int64_t realMs, Session& session, WindowPresenter& presenter) {
    if (!shotsWritten_ && realMs >= shotAfterMs_) {
        shotsWritten_ = true;
        writeShots(session, presenter);
    }
    if (quitAfterMs_ && !quitSent_ && realMs >= *quitAfterMs_) {
        quitSent_ = true;
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    }
}

void WindowDebugAids::writeShots(Session& session, WindowPresenter& presenter) {
    // The stage picture as the scenario runner's `shot` draws it; the window draws its own
    // at the window's size.
    if (!shotPath_.empty() && !writeStagePicture(session, shotPath_))
        std::cerr << "escape-room: could not write " << shotPath_ << "\n";
    if (!shownShotPath_.empty() && !presenter.writeShownPng(shownShotPath_))
        std::cerr << "escape-room: could not write " << shownShotPath_ << ": " << SDL_GetError() << "\n";
}

}  // namespace app
