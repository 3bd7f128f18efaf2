// Level 2, wall a3 (the door wall): the strongbox, the binnacle compass, the barometer
// cabinet, the exit door, the four-button lockbox, the porthole and the nailed crate.
#include "engine/content_steps.h"
#include "engine/exit_door.h"
#include "levels/level2/level2.h"
#include "puzzles/click_order.h"
#include "puzzles/dial_lock.h"

namespace levels {

using namespace engine::steps;
using engine::ZoomShotContent;

namespace {

// Zoom shot 21: looking out of the porthole is the whole step; it stays open until the
// lamp board it gives the pattern for is solved.
ZoomShotContent porthole() {
    ZoomShotContent z;
    z.number = 21;
    z.closeUp = {{"a1", all({stopOn("a1"), setFlag(1)})}};
    return z;
}

}  // namespace

std::vector<ZoomShotContent> level2WallA3(const LevelData& level) {
    return {
        puzzles::dialLockSpot(level.puzzles.dialLock(16)),
        // The compass shows the chest's bearings on every visit until the chest is open.
        dropSpot(17, 20),
        puzzles::dialLockSpot(level.puzzles.dialLock(18)),
        engine::exitDoor(level.tables.door),
        puzzles::clickOrderSpot(level.puzzles.clickOrder(20)),
        porthole(),
        dropSpot(22, 19, {11}),
    };
}

}  // namespace levels
