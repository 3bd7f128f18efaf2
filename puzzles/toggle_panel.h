#pragma once
// Toggle panels: a row of tiles c1..c<k>, each stepping through all of its own pictures
// and wrapping after its last one. When every tile shows its target picture and the
// precondition flag is set, input ends and the solved animation plays shortly after.
#include <string>
#include <vector>

#include "engine/zoom_shot.h"
#include "platform/runtime/json_reader.h"
#include "puzzles/puzzle_data.h"
#include "puzzles/puzzle_steps.h"

namespace puzzles {

struct TogglePanel {
    int level = 0;
    int zoomShot = 0;                // N: tap handler stepTile<N>
    int view = 0;
    std::vector<int> solution;       // FINAL_ARR1: a target frame per tile c1, c2, ...
    int precondition = 0;            // tested once, after every tile matches
    double delayMs = 100;
    int solvedFlag = 0;
    std::vector<int> prizes;
    bool registersSubZoom = false;   // and the solved label clears it again
    bool faceOpensGate = false;
    RoomLook roomLook;

    int tiles() const { return int(solution.size()); }
    std::string name() const;  // "L2 spot 3 toggle"
};

// One panel of a level's puzzle file; throws platform::DataError.
TogglePanel readTogglePanel(const platform::DataNode& v, const PuzzleLevel& level);

// The labels a1 closed, a2 face, a3 solved, a4 end of the panel's close-up child.
engine::LabelSteps togglePanelCloseUp(const TogglePanel& panel);
// The whole zoom shot: the close-up and the room look that shows the solved state.
engine::ZoomShotContent togglePanelSpot(const TogglePanel& panel);

}  // namespace puzzles
