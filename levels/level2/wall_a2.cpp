// Level 2, wall a2 (the chart wall): the signal-flag locker, the twin-gauge box, the wall
// clock, the almanac cabinet, the weather house, the corked bottle, the writing box and the
// rusted locker.
#include "engine/content_steps.h"
#include "levels/level2/level2.h"
#include "puzzles/click_order.h"
#include "puzzles/dial_lock.h"
#include "puzzles/symbol_stop.h"

namespace levels {

using namespace engine::steps;
using engine::ZoomShotContent;

std::vector<ZoomShotContent> level2WallA2(const LevelData& level) {
    return {
        puzzles::clickOrderSpot(level.puzzles.clickOrder(8)),
        puzzles::symbolStopSpot(level.puzzles.symbolStop(9)),
        // The clock and the weather house give nothing: they show a clue on every visit
        // until the puzzle it belongs to is solved.
        dropSpot(10, 3),
        puzzles::dialLockSpot(level.puzzles.dialLock(11)),
        dropSpot(12, 13),
        dropSpot(13, 25, {15}),
        dropSpot(14, 22, {13}),
        dropSpot(15, 11, {6}),
    };
}

}  // namespace levels
