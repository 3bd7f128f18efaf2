#pragma once
// What a level's content must carry for the engine, the puzzles and the level's own steps
// to find every clip and label they drive, checked at start. Everything here is read from
// what the code itself runs on: the level's tables (views, spots, items, their uses, windows)
// and its zoom-shot and window content, whose steps say what they look up.
#include <vector>

#include "engine/level_content.h"
#include "engine/level_definition.h"
#include "platform/runtime/library.h"

namespace engine {

std::vector<platform::ContentRequirement> levelContentRequirements(const LevelDefinition& level,
                                                                   const LevelContent& content);

}  // namespace engine
