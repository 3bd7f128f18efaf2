/*
 * Passes the three wall functions uncalled, along with the one window already built.
 */
#include "levels/level3/level3.h"

namespace levels {

engine::LevelContent level3Content() {
    return engine::LevelContent::fromWalls({level3WallA1, level3WallA2, level3WallA3},
                                           {level3Window1()});
}

}  // namespace levels
