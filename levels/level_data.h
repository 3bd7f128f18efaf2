#pragma once
// What one level's data files give (levels/level<k>/tables.json, puzzles.json and
// walkthrough_steps.json), and how its code builds its content from them.
#include <initializer_list>
#include <vector>

#include "engine/level_content.h"
#include "engine/level_definition.h"
#include "engine/walkthrough_steps.h"
#include "puzzles/puzzle_set.h"

namespace levels {

struct LevelData {
    engine::LevelDefinition tables;
    puzzles::PuzzleSet puzzles;
    std::vector<engine::WalkthroughStep> walkthrough;
};

// The zoom shots of one wall, from the level's data.
using Wall = std::vector<engine::ZoomShotContent> (*)(const LevelData& level);
// A level's content from the zoom shots of each of its walls and its windows.
engine::LevelContent contentOfWalls(const LevelData& level, std::initializer_list<Wall> walls,
                                    std::vector<engine::WindowContent> windows);

}  // namespace levels
