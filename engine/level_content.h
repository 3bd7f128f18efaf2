#pragma once
// What a level brings to the engine besides its tables: the content of its zoom shots and
// of its inspection windows.
#include <vector>

#include "engine/zoom_shot.h"

namespace engine {

struct LevelContent {
    std::vector<ZoomShotContent> zoomShots;  // by number, any order
    std::vector<WindowContent> windows;
};

}  // namespace engine
