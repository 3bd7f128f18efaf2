// Level 3, wall a3: the floor hatch, the planetarium control box, the wired crate, the
// star lamp, the tile box, the magic lantern, the planet panel and the balance scales.
#include "engine/content_steps.h"
#include "levels/level3/level3.h"
#include "levels/level3/own_look.h"
#include "puzzles/click_order.h"
#include "puzzles/swap_grid.h"
#include "puzzles/toggle_panel.h"
#include "puzzles/two_target.h"

namespace levels {

using namespace engine::steps;
using engine::ZoomContext;
using engine::ZoomShotContent;

namespace {

// Zoom shot 28: the two weights go into the pans one at a time; a weight placed alone
// stays in its pan across visits, and the second one levels the scales.
ZoomShotContent balanceScales() {
    const std::vector<puzzles::SubTarget> weights{{9, 40}, {12, 41}};
    ZoomShotContent z;
    z.number = 28;
    setOwnLook(z, {{42, "a3"}}, {24}, weights);
    z.closeUp = {{"a1", ifFlag(42, "a3", all({stopOn("a1"), puzzles::subTargetsShown(weights)}))},
                 {"a2", gateClosed()},
                 {"a3", all({gateOpen(), stopOn("a3"), offer({24})})}};
    return z;
}

}  // namespace

std::vector<ZoomShotContent> level3WallA3(const LevelData& level) {
    return {
        ownLookDropSpot(21, 29, {18}),
        puzzles::clickOrderSpot(level.puzzles.clickOrder(22)),
        ownLookDropSpot(23, 32, {20}),
        ownLookDropSpot(24, 33, {21}),
        puzzles::swapGridSpot(level.puzzles.swapGrid(25)),
        puzzles::twoTargetSpot(*level.puzzles.twoTargetAt(26), 26),
        puzzles::togglePanelSpot(level.puzzles.togglePanel(27)),
        balanceScales(),
    };
}

}  // namespace levels
