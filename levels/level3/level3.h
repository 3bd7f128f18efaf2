#pragma once
// Level 3, the observatory: three walls, 28 zoom shots, 26 items, one inspection window.
#include <vector>

#include "levels/level_data.h"

namespace levels {

// What the level brings to the engine: its walls' zoom shots and its windows.
engine::LevelContent level3Content(const LevelData& level);
// The zoom shots of each wall and the window's content.
std::vector<engine::ZoomShotContent> level3WallA1(const LevelData& level);
std::vector<engine::ZoomShotContent> level3WallA2(const LevelData& level);
std::vector<engine::ZoomShotContent> level3WallA3(const LevelData& level);
engine::WindowContent level3Window1();

}  // namespace levels
