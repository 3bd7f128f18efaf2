#pragma once
// Level 1, the study: four walls, 26 zoom shots, 19 items, one inspection window.
#include <vector>

#include "levels/level_data.h"

namespace levels {

// What the level brings to the engine: its walls' zoom shots and its windows.
engine::LevelContent level1Content(const LevelData& level);
// The zoom shots of each wall and the window's content.
std::vector<engine::ZoomShotContent> level1WallA1(const LevelData& level);
std::vector<engine::ZoomShotContent> level1WallA2(const LevelData& level);
std::vector<engine::ZoomShotContent> level1WallA3(const LevelData& level);
std::vector<engine::ZoomShotContent> level1WallA4(const LevelData& level);
engine::WindowContent level1Window1();

}  // namespace levels
