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
        int n = index(HIT_ID_ARR.size());
        return n < 0 ? std::nullopt : std::optional<std::string>(std::to_string(HIT_ID_ARR[n]));
    }
    if (name == "taken") {
        int n = index(OBJECTTAKE_ARR.size());
        return n < 0 ? std::nullopt : std::optional<std::string>(taken(n) ? "1" : "0");
    }
    if (name == "complete") {
        int n = index(COMPLETE_ARR.size());
        return n < 0 ? std::nullopt : std::optional<std::string>(std::to_string(COMPLETE_ARR[n]));
    }
    if (name == "held") {
        std::string out;
        for (std::size_t i = 0; i < GME_ARRAY.size(); ++i) out += (i ? "," : "") + std::to_string(GME_ARRAY[i]);
        return out;
    }
    if (name == "score") return std::to_string(Score);
    if (name == "time") return std::to_string(TIMECNT);
    if (name == "topcount") return std::to_string(GME_TOPCOUNT);
    if (name == "viewframe") return std::to_string(GME_FRAME);
    if (name == "window") {
        platform::Clip* window = GME_IW_CLIP.get();
        if (!window) window = GAME_LEVEL.child("IN_WIN_PAN");
        return window ? window->currentLabel() : std::string();
    }
    return std::nullopt;
}

ProgressMarks LevelController::progressMarks() const {
    ProgressMarks marks;
    for (std::size_t n = 1; n < HIT_ID_ARR.size(); ++n)
        if (HIT_ID_ARR[n]) marks.flags.push_back(int(n));
    for (std::size_t n = 1; n < OBJECTTAKE_ARR.size(); ++n)
        if (taken(int(n))) marks.takenItems.push_back(int(n));
    for (std::size_t n = 1; n < COMPLETE_ARR.size(); ++n)
        if (COMPLETE_ARR[n]) marks.completeZoomShots.push_back(int(n));
    return marks;
}

}  // namespace engine
