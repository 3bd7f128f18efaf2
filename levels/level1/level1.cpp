#include "levels/level1/level1.h"

namespace levels {

Level1::Level1(const engine::LevelDefinition& definition, platform::Clip* levelClip, engine::ShellAccess& shell)
    : engine::LevelController(definition, level1Content(), levelClip, shell) {}

engine::LevelContent level1Content() {
    return engine::LevelContent::fromWalls({level1WallA1, level1WallA2, level1WallA3, level1WallA4},
                                           {level1Window1()});
}

}  // namespace levels
