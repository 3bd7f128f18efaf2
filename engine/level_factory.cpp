/*
 * Builds the LevelController, moving the content into it, and hands it to the caller as an owned
 * LevelInterface.
 */
#include "engine/level_factory.h"

#include "engine/level_controller.h"

namespace engine {

std::unique_ptr<LevelInterface> createLevelController(const LevelDefinition& definition, LevelContent content,
                                                      platform::Clip* levelClip, ShellAccess& shell) {
    return std::make_unique<LevelController>(definition, std::move(content), levelClip, shell);
}

}  // namespace engine
