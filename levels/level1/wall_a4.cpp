// Level 1, wall a4: the vase, the briefcase, the loose plank, the keypad box, the coin
// automaton, the two drawers and the exit door.
#include "engine/content_steps.h"
#include "engine/exit_door.h"
#include "levels/level1/level1.h"
#include "puzzles/dial_lock.h"
#include "puzzles/two_target.h"

namespace levels {

using namespace engine::steps;
using engine::ZoomShotContent;

namespace {

// Zoom shot 23: the token goes in, then the handle makes the automaton show its cards,
// again on every visit.
ZoomShotContent automaton() {
    ZoomShotContent z;
    z.number = 23;
    z.roomLook = roomLookByFlags({{26, "a2"}});
    z.closeUp = {{"a1", ifFlag(26, "a3", stopOn("a1"))},
                 {"a2", all({gateClosed(), setFlag(26)})},
                 {"a3", all({stopOn("a3"), gateOpen(), armHotspot("Z_23_CLIP_CLICK1", playFrom("a4"))})},
                 {"a4", all({gateClosed(), setFlag(27)})},
                 {"a5", endLabel("a5")}};
    return z;
}

}  // namespace

std::vector<ZoomShotContent> level1WallA4(const LevelData& level) {
    return {
        dropSpot(19, 22, {15}),
        puzzles::dialLockSpot(level.puzzles.dialLock(20)),
        dropSpot(21, 24),
        dropSpot(22, 25, {19}),
        automaton(),
        puzzles::twoTargetSpot(*level.puzzles.twoTargetAt(24), 24),
        puzzles::twoTargetSpot(*level.puzzles.twoTargetAt(25), 25),
        engine::exitDoor(level.tables.door),
    };
}

}  // namespace levels
