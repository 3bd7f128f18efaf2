/*
 * Passes three wall functions uncalled, with the windows built as one list.
 */
#include "levels/level2/level2.h"

namespace levels {

engine::LevelContent level2Content(const LevelData& level) {
    return contentOfWalls(level, {level2WallA1, level2WallA2, level2WallA3},
                          level2Windows());
}

}  // namespace levels
