// Level 1, wall a3: the jewellery box, the painting, the desk lamp, the toolbox and the
// star-button safe.
#include "engine/content_steps.h"
#include "levels/level1/level1.h"
#include "puzzles/click_order.h"
#include "puzzles/dial_lock.h"

namespace levels {

using namespace engine::steps;
using engine::ZoomContext;
using engine::ZoomShotContent;

namespace {

// Zoom shot 16: the bulb lights the lamp, the zoom shot closes itself, and the lit shelf
// in the room shows the brass token.
ZoomShotContent deskLamp() {
    ZoomShotContent z;
    z.number = 16;
    z.roomLook = all({roomLookByFlags({{18, "a2"}}), onlyIf(18, offerInRoomLook({17}))});
    z.closeUp = {{"a1", ifFlag(18, "a3", stopOn("a1"))},
                 {"a2", all({gateClosed(), setFlag(18)})},
                 {"a3", all({stopOn("a3"), closeAfter(120, 19, true)})}};
    return z;
}

}  // namespace

std::vector<ZoomShotContent> level1WallA3(const LevelData& level) {
    return {
        puzzles::dialLockSpot(level.puzzles.dialLock(14)),
        dropSpot(15, 17),
        deskLamp(),
        dropSpot(17, 20, {18}),
        puzzles::clickOrderSpot(level.puzzles.clickOrder(18)),
    };
}

}  // namespace levels
