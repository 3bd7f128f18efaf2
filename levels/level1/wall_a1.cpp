// Level 1, wall a1: the lockbox, the projector, the fuse box, the desk drawer, the music
// box, the switch panel, the two bolted panels and the cupboard; and the envelope seen in
// the inspection window.
#include "engine/content_steps.h"
#include "levels/level1/level1.h"
#include "puzzles/dial_lock.h"
#include "puzzles/two_target.h"

namespace levels {

using namespace engine::steps;
using engine::ZoomContext;
using engine::ZoomShotContent;

namespace {

// Zoom shot 2: the projector plays its slides on every opening once the fuse is in.
ZoomShotContent projector() {
    ZoomShotContent z;
    z.number = 2;
    z.roomLook = roomLookByFlags({{3, "a2"}});
    z.closeUp = {{"a1",
                  [](ZoomContext& c) {
                      c.closeUp.gotoAndStop("a1");
                      if (c.level.flag(3) == 1 || c.level.flag(2) == 1) c.closeUp.gotoAndPlay("a2");
                  }},
                 {"a2", startLabel(3)},
                 {"a3", endLabel("a3")}};
    return z;
}

// Zoom shot 5: the music box takes the crank first, then the gear, and gives the bulb.
ZoomShotContent musicBox() {
    ZoomShotContent z;
    z.number = 5;
    z.roomLook = roomLookByFlags({{6, "a3"}, {5, "a2"}}, {7});
    z.closeUp = {{"a1", ifFlag(5, "a3", stopOn("a1"))},
                 {"a2", startLabel(5)},
                 {"a3", ifFlag(6, "a5", all({stopOn("a3"), gateOpen()}))},
                 {"a4", startLabel(6)},
                 {"a5", endLabel("a5", {7})}};
    return z;
}

}  // namespace

std::vector<ZoomShotContent> level1WallA1(const LevelData& level) {
    return {
        dropSpot(1, 1, {2}),
        projector(),
        dropSpot(3, 2),
        puzzles::dialLockSpot(level.puzzles.dialLock(4)),
        musicBox(),
        puzzles::dialLockSpot(level.puzzles.dialLock(6)),
        puzzles::twoTargetSpot(*level.puzzles.twoTargetAt(7), 7),
        puzzles::twoTargetSpot(*level.puzzles.twoTargetAt(8), 8),
        puzzles::dialLockSpot(level.puzzles.dialLock(9)),
    };
}

// Window 1: the sealed envelope, slit open by the letter opener, holds the hex key.
engine::WindowContent level1Window1() {
    return {1,
            {{"a1", ifFlag(31, "a3", stopOn("a1"))},
             {"a2", all({gateClosed(), setFlag(31)})},
             {"a3", endLabel("a3", {9})}}};
}

}  // namespace levels
