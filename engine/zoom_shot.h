#pragma once
// The zoom-shot pattern: the fixed frame actions through which every zoom shot's content
// is bound. A level describes each zoom shot as data for this one mechanism: what its
// room look shows and what each label of its close-up child does.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/clip.h"

namespace engine {

class LevelController;

// What a content action works on.
struct ZoomContext {
    LevelController& level;
    int number;                  // the zoom shot N, or the window n for window content
    platform::Clip* zoomShot;    // m<N> (null for window content)
    platform::Clip* closeUp;     // m<N>_1, or in_<n> for window content
    platform::Clip* roomLook;    // m<N>_2 where the content has one
};

using ContentAction = std::function<void(ZoomContext&)>;
using LabelSteps = std::vector<std::pair<std::string, ContentAction>>;

struct ZoomShotContent {
    int number = 0;
    ContentAction roomLook;   // on m<N>'s a1, after it has stopped there
    ContentAction afterLook;  // on m<N>'s a3 (level 3's form), after it has stopped there
    LabelSteps closeUp;       // the labels of the close-up child m<N>_1
};

// Window content: the labels of in_<n>, bound by the window's frame action.
struct WindowContent {
    int window = 0;
    LabelSteps labels;
};

}  // namespace engine
