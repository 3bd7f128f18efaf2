#pragma once
// Label binding: attach one named frame action to the frame of each listed label. A clip
// is bound again each time; attaching replaces the previous action of that frame. Labels
// the clip does not carry are skipped.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/runtime/clip.h"

namespace platform {

using LabelActions = std::vector<std::pair<std::string, FrameAction>>;

inline void bindLabels(Clip* clip, const Owner& owner, const LabelActions& actions) {
    if (!clip) return;
    for (const auto& [label, action] : actions)
        if (int frame = clip->frameOfLabel(label)) clip->setFrameAction(owner, frame, action);
}

}  // namespace platform
