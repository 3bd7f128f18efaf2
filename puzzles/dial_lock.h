#pragma once
// Digit-dial locks: a row of dials c1..c<k> on a close-up's dial face, each stepping to
// its next picture when tapped. When every dial shows its solution frame while the
// precondition flags are set, the lock takes no more input, waits, plays its solved
// animation and offers its prize.
#include <string>
#include <vector>

#include "engine/zoom_shot.h"
#include "platform/runtime/json_reader.h"
#include "puzzles/puzzle_data.h"
#include "puzzles/puzzle_steps.h"

namespace puzzles {

struct DialLock {
    int level = 0;
    int zoomShot = 0;                 // N: close-up child m<N>_1, dial handler turnDial<N>
    int view = 0;                     // the room view that holds the zoom shot
    int wrapFrame = 0;                // W: dials show frames 1 .. W-1
    std::vector<int> solution;        // Z<N>_FIN_ARR: a frame per dial c1, c2, ...
    std::vector<int> preconditions;   // flags; without any of them the lock never opens
    double delayMs = 0;               // from the solving tap to the solved animation (the level's)
    int solvedFlag = 0;
    std::vector<int> prizes;          // offered on the end label
    std::string closedLabel = "a1";
    std::string faceLabel = "a2";
    std::string solvedLabel = "a3";
    std::string endLabel = "a4";
    bool registersSubZoom = true;     // the hotspot makes the dial face a deeper look
    bool faceOpensGate = false;
    ItemStep itemStep;                // an item used before the dials appear
    RoomLook roomLook;

    int dials() const { return int(solution.size()); }
    std::string name() const;  // "L1 spot 4 dial"
};

// One lock of a level's puzzle file; throws platform::DataError.
DialLock readDialLock(const platform::DataNode& v, const PuzzleLevel& level);

// The labels of the lock's close-up child m<N>_1.
engine::LabelSteps dialLockCloseUp(const DialLock& lock);
// The whole zoom shot: the close-up and the room look that shows the solved state.
engine::ZoomShotContent dialLockSpot(const DialLock& lock);

}  // namespace puzzles
