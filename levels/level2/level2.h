#pragma once
// Level 2, the navigator's cabin: three walls, 22 zoom shots, 16 items, three inspection
// windows.
#include <vector>

#include "levels/level_data.h"

namespace levels {

// What the level brings to the engine: its walls' zoom shots and its windows.
engine::LevelContent level2Content(const LevelData& level);
// The zoom shots of each wall and the windows' content.
std::vector<engine::ZoomShotContent> level2WallA1(const LevelData& level);
std::vector<engine::ZoomShotContent> level2WallA2(const LevelData& level);
std::vector<engine::ZoomShotContent> level2WallA3(const LevelData& level);
std::vector<engine::WindowContent> level2Windows();

}  // namespace levels
