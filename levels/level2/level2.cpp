#include "levels/level2/level2.h"

namespace levels {

Level2::Level2(const engine::LevelDefinition& definition, platform::Clip* levelClip)
    : engine::LevelController(definition,
                              engine::LevelContent::fromWalls({level2WallA1, level2WallA2, level2WallA3},
                                                              level2Windows()),
                              levelClip) {}

}  // namespace levels
