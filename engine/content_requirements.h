#pragma once
// The clips and labels of a level's content that the engine relies on, checked at start.
#include <vector>

#include "engine/level_definition.h"
#include "platform/library.h"

namespace engine {

std::vector<platform::ContentRequirement> levelContentRequirements(const LevelDefinition& level);

}  // namespace engine
