// Level 3, wall a2: the calendar clockwork, the moon panel, the telescope case, the tinder
// cabinet, the comet engraving, the vent grille, the star-grid cabinet and the tall
// cupboard.
#include "engine/content_steps.h"
#include "levels/level3/level3.h"
#include "levels/level3/own_look.h"
#include "puzzles/swap_grid.h"
#include "puzzles/toggle_panel.h"
#include "puzzles/two_target.h"

namespace levels {

using namespace engine::steps;
using engine::ZoomShotContent;

namespace {

// Zoom shot 17: looking at the engraving is what readies the control box's buttons.
ZoomShotContent cometEngraving() {
    ZoomShotContent z;
    z.number = 17;
    z.closeUp = {{"a1", all({setFlag(21), stopOn("a1")})}};
    return z;
}

// Zoom shot 20: the door is tapped open, then the padlock key frees the hooked pole.
ZoomShotContent tallCupboard() {
    ZoomShotContent z;
    z.number = 20;
    setOwnLook(z, {{25, "a3"}, {24, "a4"}}, {17});
    z.closeUp = {{"a1", ifFlag(24, "a3", all({stopOn("a1"), armHotspot("Z_20_CLIP_CLICK", all({setFlag(24), playFrom("a2")}))}))},
                 {"a2", gateClosed()},
                 {"a3", ifFlag(25, "a5", all({gateOpen(), stopOn("a3")}))},
                 {"a4", gateClosed()},
                 {"a5", endLabel("a5", {17})}};
    return z;
}

}  // namespace

std::vector<ZoomShotContent> level3WallA2(const LevelData& level) {
    return {
        ownLookDropSpot(13, 17, {11}),
        puzzles::togglePanelSpot(level.puzzles.togglePanel(14)),
        ownLookDropSpot(15, 19, {13, 26}),
        ownLookDropSpot(16, 20, {14}),
        cometEngraving(),
        puzzles::twoTargetSpot(*level.puzzles.twoTargetAt(18), 18),
        puzzles::swapGridSpot(level.puzzles.swapGrid(19)),
        tallCupboard(),
    };
}

}  // namespace levels
