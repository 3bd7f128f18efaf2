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

std::vector<ZoomShotContent> level2WallA1() {
    return {
        ropeCoil(),
        puzzles::dialLockSpot(puzzles::dialLock("L2 spot 2 dial")),
        puzzles::togglePanelSpot(puzzles::togglePanel("L2 spot 3 toggle")),
        dropSpot(4, 12, {7}),
        puzzles::clickOrderSpot(puzzles::clickOrder("L2 spot 5 order")),
        dropSpot(6, 7, {4}),
        puzzles::clickOrderSpot(puzzles::clickOrder("L2 spot 7 order")),
    };
}

}  // namespace levels
