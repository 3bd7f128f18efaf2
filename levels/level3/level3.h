#pragma once
// Level 3, the observatory: three walls, 28 zoom shots, 26 items, one inspection window.
#include <vector>

#include "engine/level_content.h"

namespace levels {

// What the level brings to the engine: its walls' zoom shots and its windows.
engine::LevelContent level3Content();
// The zoom shots of each wall and the window's content.
std::vector<engine::ZoomShotContent> level3WallA1();
std::vector<engine::ZoomShotContent> level3WallA2();
std::vector<engine::ZoomShotContent> level3WallA3();
engine::WindowContent level3Window1();

}  // namespace levels
