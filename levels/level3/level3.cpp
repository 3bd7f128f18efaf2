#include "levels/level3/level3.h"

namespace levels {

Level3::Level3(const engine::LevelDefinition& definition, platform::Clip* levelClip, engine::ShellAccess& shell)
    : engine::LevelController(definition, level3Content(), levelClip, shell) {}

engine::LevelContent level3Content() {
    return engine::LevelContent::fromWalls({level3WallA1, level3WallA2, level3WallA3},
                                           {level3Window1()});
}

}  // namespace levels
