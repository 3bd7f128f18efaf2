/*
 * Passes three wall functions uncalled, with the single window built in place.
 */
#include "levels/level3/level3.h"

namespace levels {

engine::LevelContent level3Content(const LevelData& level) {
    return contentOfWalls(level, {level3WallA1, level3WallA2, level3WallA3},
                          {level3Window1()});
}

}  // namespace levels
