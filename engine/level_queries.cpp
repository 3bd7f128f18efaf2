// The level's state as the scenario runner and the shell's hint ask for it.
#include <cstdlib>

#include "engine/level_controller.h"

namespace engine {

std::optional<std::string> LevelController::query(const std::string& name, const std::vector<std::string>& args) const {
    auto index = [&](std::size_t size) -> int {
        int n = args.empty() ? -1 : std::atoi(args[0].c_str());
        return n >= 1 && n < int(size) ? n : -1;
    };
    if (name == "flag") {
        int n = index(state_.flags.size());
        return n < 0 ? std::nullopt : std::optional<std::string>(std::to_string(state_.flags[n]));
    }
    if (name == "taken") {
        int n = index(state_.pickUpMarks.size());
        return n < 0 ? std::nullopt : std::optional<std::string>(taken(n) ? "1" : "0");
    }
    if (name == "complete") {
        int n = index(state_.completedZoomShots.size());
        return n < 0 ? std::nullopt : std::optional<std::string>(std::to_string(state_.completedZoomShots[n]));
    }
    if (name == "held") {
        std::string out;
        for (std::size_t i = 0; i < state_.heldItems.size(); ++i) out += (i ? "," : "") + std::to_string(state_.heldItems[i]);
        return out;
    }
    if (name == "score") return std::to_string(state_.score);
    if (name == "time") return std::to_string(state_.countdown);
    if (name == "topcount") return std::to_string(state_.openZoomShot);
    if (name == "viewframe") return std::to_string(state_.viewFrame);
    if (name == "window") {
        platform::Clip* window = window_.clip();
        if (!window) window = levelClip_.child("IN_WIN_PAN");
        return window ? window->currentLabel() : std::string();
    }
    return std::nullopt;
}

ProgressMarks LevelController::progressMarks() const {
    ProgressMarks marks;
    for (std::size_t n = 1; n < state_.flags.size(); ++n)
        if (state_.flags[n]) marks.flags.push_back(int(n));
    for (std::size_t n = 1; n < state_.pickUpMarks.size(); ++n)
        if (taken(int(n))) marks.takenItems.push_back(int(n));
    for (std::size_t n = 1; n < state_.completedZoomShots.size(); ++n)
        if (state_.completedZoomShots[n]) marks.completeZoomShots.push_back(int(n));
    return marks;
}

}  // namespace engine
