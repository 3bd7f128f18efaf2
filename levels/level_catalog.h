#pragma once
// The levels of the game: their tables, loaded once at start-up, and their controllers.
#include <memory>
#include <string>

#include "engine/level_content.h"
#include "engine/level_definition.h"
#include "engine/shell_access.h"

namespace levels {

// Reads every level's data file; false with a message naming the file and the problem.
bool loadLevelCatalog(std::string& error);
const engine::LevelDefinition* levelDefinition(int level);
// The zoom-shot and window content of level 1, 2 or 3, as its controller runs it; empty for
// a level without one.
engine::LevelContent levelContent(int level);
// A fresh controller of level 1, 2 or 3 on its level clip, for the shell that asks; none
// for a level without one.
std::unique_ptr<engine::LevelInterface> createLevel(int level, platform::Clip* levelClip, engine::ShellAccess& shell);

}  // namespace levels
