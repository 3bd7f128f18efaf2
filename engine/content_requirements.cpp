#include "engine/content_requirements.h"

#include <string>

namespace engine {

std::vector<platform::ContentRequirement> levelContentRequirements(const LevelDefinition& d) {
    const std::string clip = "MainGameMc" + std::to_string(d.level);
    std::vector<std::string> labels{"PLAYPAGE", "FinalPage"};
    for (int v = 1; v <= d.views; ++v) labels.push_back("a" + std::to_string(v));
    std::vector<platform::ContentRequirement> r{{clip, {}, labels}};
    for (const char* name : {"Play_level", "LOADBTN", "rateBtn", "watch_vid", "RightBtn", "LeftBtn", "UpBtn", "DownBtn",
                             "CloseBtn", "Scoretxt", "TimeTxt", "called", "HOME_BTN", "HINT_BTN", "total_txt",
                             "again_btn", "NextLevel"})
        r.push_back({clip, {name}, {}});
    r.push_back({clip, {"HomeMc", "hmeYesBtn"}, {}});
    r.push_back({clip, {"HomeMc", "hmeNoBtn"}, {}});
    r.push_back({clip, {"popUp", "okBtn"}, {}});
    r.push_back({clip, {"PAN_MC", "Up_Arr"}, {}});
    r.push_back({clip, {"PAN_MC", "Down_Arr"}, {}});
    for (int n = 1; n <= d.items; ++n) r.push_back({clip, {"PAN_MC", "CONT_MC", "md" + std::to_string(n)}, {}});
    for (int k = 0; k < d.items; ++k) r.push_back({clip, {"PAN_MC", "CONT_MC", "nn" + std::to_string(k)}, {}});
    std::vector<std::string> windowLabels{"empty"};
    for (int w = 1; w <= d.windows(); ++w) {
        windowLabels.push_back("a" + std::to_string(w));
        r.push_back({clip, {"IN_WIN_PAN", "in_" + std::to_string(w)}, {"a1"}});
    }
    r.push_back({clip, {"IN_WIN_PAN"}, windowLabels});
    for (int v = 1; v <= d.views; ++v) {
        auto [first, last] = d.spotRanges[v];
        for (int n = first; n <= last; ++n) {
            const std::string m = "m" + std::to_string(n);
            r.push_back({clip, {"Clip" + std::to_string(v), m}, {"a1", "a2"}});
            r.push_back({clip, {"Clip" + std::to_string(v), m, m + "_1"}, {"a1"}});
        }
    }
    return r;
}

}  // namespace engine
