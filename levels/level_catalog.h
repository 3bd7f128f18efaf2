#pragma once
// The levels of the game: their data (levels/level<k>/tables.json, puzzles.json and
// walkthrough_steps.json), loaded once at start-up, their content and their controllers.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/level_content.h"
#include "engine/level_definition.h"
#include "engine/shell_access.h"
#include "engine/walkthrough_steps.h"
#include "puzzles/puzzle_set.h"

namespace levels {

// Reads every level's data files; false with a message naming the file, the place and the
// problem, the catalog's data left as it was. Besides each file's own faults, a level whose
// "level" is not its folder's number, or whose "record" another level has, is refused.
bool loadLevelCatalog(std::string& error);
// Reads one level's data from folder/level<k>/ in place of the catalog's own, for variants of
// a level tried out or tested, with the same checks against the other levels the catalog
// holds; false with the message, the catalog's data left as it was.
bool loadLevelData(int level, const std::filesystem::path& folder, std::string& error);
// A level's tables; none for a level the catalog has not loaded.
const engine::LevelDefinition* levelDefinition(int level);
// A level's tables and puzzle instances; a level the catalog has not loaded is an error
// (std::out_of_range).
const engine::LevelDefinition& levelTables(int level);
const puzzles::PuzzleSet& levelPuzzles(int level);
// The steps of a level's walkthrough with what each adds to its state; empty for a level
// without a table. A level the catalog has not loaded is an error (std::out_of_range).
const std::vector<engine::WalkthroughStep>& walkthroughSteps(int level);
// The zoom-shot and window content of level 1, 2 or 3, as its controller runs it; empty for
// a level without one.
engine::LevelContent levelContent(int level);
// A fresh controller of level 1, 2 or 3 on its level clip, for the shell that asks; none
// without a level clip. A level the catalog has not loaded is an error (std::out_of_range).
std::unique_ptr<engine::LevelInterface> createLevel(int level, platform::Clip* levelClip, engine::ShellAccess& shell);

}  // namespace levels
