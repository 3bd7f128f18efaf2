#pragma once
// A level's table of walkthrough steps (levels/level<k>/walkthrough_steps.json, written by
// the walkthrough generator as it plays the level's walkthrough): each step's number, where
// the video shows it start, and the flags, pick-ups and completed zoom shots it adds.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/level_definition.h"
#include "engine/walkthrough_steps.h"
#include "platform/runtime/json_reader.h"

namespace levels {

// The steps of the table at `file` for `level`, checked against the level's tables; a
// missing file is a level without a table (its hint opens the walkthrough at the top).
// Throws platform::DataError naming `name`, the place and the problem.
std::vector<engine::WalkthroughStep> readWalkthroughSteps(const std::filesystem::path& file, const std::string& name,
                                                          const engine::LevelDefinition& level);
// The same on a file already parsed.
std::vector<engine::WalkthroughStep> readWalkthroughSteps(const platform::DataNode& table,
                                                          const engine::LevelDefinition& level);

}  // namespace levels
