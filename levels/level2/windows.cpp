// Level 2's three inspection windows: the pennant line, the spyglass and the logbook, each
// the clue of an order panel that takes the item away once solved.
#include "engine/content_steps.h"
#include "levels/level2/level2.h"

namespace levels {

using namespace engine::steps;

namespace {

// Window 1: the pennant line unrolls on a tap and shows the flag order.
engine::WindowContent pennantLine() {
    return {1,
            {{"a1", ifFlag(8, "a3", all({stopOn("a1"), armHotspot("IN_1_CLIP_CLICK", playFrom("a2"))}))},
             {"a2", all({gateClosed(), setFlag(8)})},
             {"a3", all({stopOn("a3"), gateOpen()})}}};
}

// Window 2: the spyglass extends on a tap, then waits for the lens; through it the
// constellation shows.
engine::WindowContent spyglass() {
    return {2,
            {{"a1", ifFlag(16, "a3", all({stopOn("a1"), armHotspot("IN_2_CLIP_CLICK", playFrom("a2"))}))},
             {"a2", all({gateClosed(), setFlag(16)})},
             {"a3", ifFlag(17, "a5", all({stopOn("a3"), gateOpen()}))},
             {"a4", all({gateClosed(), setFlag(17)})},
             {"a5", all({stopOn("a5"), gateOpen()})}}};
}

// Window 3: the logbook's bell page; showing it is all it takes.
engine::WindowContent logbook() { return {3, {{"a1", all({stopOn("a1"), setFlag(23)})}}}; }

}  // namespace

std::vector<engine::WindowContent> level2Windows() { return {pennantLine(), spyglass(), logbook()}; }

}  // namespace levels
