#pragma once
// Level 1, the study: four walls, 26 zoom shots, 19 items, one inspection window.
#include <vector>

#include "engine/level_content.h"

namespace levels {

// What the level brings to the engine: its walls' zoom shots and its windows.
engine::LevelContent level1Content();
// The zoom shots of each wall and the window's content.
std::vector<engine::ZoomShotContent> level1WallA1();
std::vector<engine::ZoomShotContent> level1WallA2();
std::vector<engine::ZoomShotContent> level1WallA3();
std::vector<engine::ZoomShotContent> level1WallA4();
engine::WindowContent level1Window1();

}  // namespace levels
