#include "levels/level2/level2.h"

namespace levels {

Level2::Level2(const engine::LevelDefinition& definition, platform::Clip* levelClip, engine::ShellAccess& shell)
    : engine::LevelController(definition, level2Content(), levelClip, shell) {}

engine::LevelContent level2Content() {
    return engine::LevelContent::fromWalls({level2WallA1, level2WallA2, level2WallA3},
                                           level2Windows());
}

}  // namespace levels
