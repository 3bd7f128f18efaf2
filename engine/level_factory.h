#pragma once
// How a level gets its controller: the levels build one here, so that nothing above the
// engine needs the controller's own header (engine/level_controller.h), which the build
// keeps to the engine and its tests.
#include <memory>

#include "engine/level_content.h"
#include "engine/level_definition.h"
#include "engine/shell_access.h"
#include "platform/runtime/clip.h"

namespace engine {

// A controller of the level these tables and content describe, driving `levelClip`. The
// shell that asks outlives it.
std::unique_ptr<LevelInterface> createLevelController(const LevelDefinition& definition, LevelContent content,
                                                      platform::Clip* levelClip, ShellAccess& shell);

}  // namespace engine
