/*
 * Hands contentOfWalls the four wall functions uncalled, but the one window already built.
 */
#include "levels/level1/level1.h"

namespace levels {

engine::LevelContent level1Content(const LevelData& level) {
    return contentOfWalls(level, {level1WallA1, level1WallA2, level1WallA3, level1WallA4},
                          {level1Window1()});
}

}  // namespace levels
