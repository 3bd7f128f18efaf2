// Level 2, wall a1 (the bunk wall): the coil of rope, the sea chest, the signal-lamp board,
// the hammock, the star-chart panel, the sea bag and the ship's bells.
#include "engine/content_steps.h"
#include "levels/level2/level2.h"
#include "puzzles/click_order.h"
#include "puzzles/dial_lock.h"
#include "puzzles/toggle_panel.h"

namespace levels {

using namespace engine::steps;
using engine::ZoomShotContent;

namespace {

// Zoom shot 1: one tap lets the coil drop open on the lens; nothing is needed first.
ZoomShotContent ropeCoil() {
    ZoomShotContent z;
    z.number = 1;
    z.roomLook = roomLookByFlags({{15, "a2"}}, {9});
    z.closeUp = {{"a1", ifFlag(15, "a3", all({stopOn("a1"), armHotspot("Z_1_CLIP_CLICK", playFrom("a2"))}))},
                 {"a2", startLabel(15)},
                 {"a3", endLabel("a3", {9})}};
    return z;
}

}  // namespace

std::vector<ZoomShotContent> level2WallA1(const LevelData& level) {
    return {
        ropeCoil(),
        puzzles::dialLockSpot(level.puzzles.dialLock(2)),
        puzzles::togglePanelSpot(level.puzzles.togglePanel(3)),
        dropSpot(4, 12, {7}),
        puzzles::clickOrderSpot(level.puzzles.clickOrder(5)),
        dropSpot(6, 7, {4}),
        puzzles::clickOrderSpot(level.puzzles.clickOrder(7)),
    };
}

}  // namespace levels
