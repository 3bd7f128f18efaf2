#pragma once
// What a level brings to the engine besides its tables: the content of its zoom shots and
// of its inspection windows.
#include <initializer_list>
#include <vector>

#include "engine/zoom_shot.h"

namespace engine {

struct LevelContent {
    std::vector<ZoomShotContent> zoomShots;  // by number, any order
    std::vector<WindowContent> windows;

    // A level's content from the zoom shots of each of its walls and its windows.
    using Wall = std::vector<ZoomShotContent> (*)();
    static LevelContent fromWalls(std::initializer_list<Wall> walls, std::vector<WindowContent> windows);
};

}  // namespace engine
