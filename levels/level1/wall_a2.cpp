// Level 1, wall a2: the symbol-lock cabinet, the lever cabinet, the candle and the radio.
#include "engine/content_steps.h"
#include "levels/level1/level1.h"
#include "puzzles/dial_lock.h"

namespace levels {

using namespace engine::steps;
using engine::ZoomShotContent;

namespace {

// Zoom shot 12: the matches light the candle; its light through the stained glass plays
// again on every visit until the jewellery box is open. Once the glass has lit, the room
// shows it lit too, so the colours can be read again from the wall.
ZoomShotContent candle() {
    ZoomShotContent z;
    z.number = 12;
    z.roomLook = roomLookByFlags({{14, "a2"}});
    z.closeUp = {{"a1", ifFlag(13, "a3", stopOn("a1"))},
                 {"a2", all({gateClosed(), setFlag(13)})},
                 {"a3", all({playFrom("a4"), gateOpen()})},
                 {"a4", all({gateClosed(), setFlag(14)})},
                 {"a5", endLabel("a5")}};
    return z;
}

}  // namespace

std::vector<ZoomShotContent> level1WallA2(const LevelData& level) {
    return {
        puzzles::dialLockSpot(level.puzzles.dialLock(10)),
        dropSpot(11, 12, {1}),
        candle(),
        dropSpot(13, 15),
    };
}

}  // namespace levels
