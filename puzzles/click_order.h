#pragma once
// Click-order sequences: a panel of buttons c1..c<B> that opens when they are tapped in one
// fixed order. Each tap shows a pressed look and holds input for 300 ms; the panel counts
// its first L taps after the face was set up, so one wrong tap dooms it until then (one
// panel instead starts over by itself).
#include <string>
#include <vector>

#include "engine/zoom_shot.h"
#include "platform/runtime/json_reader.h"
#include "puzzles/puzzle_data.h"
#include "puzzles/puzzle_steps.h"

namespace puzzles {

struct ClickOrder {
    int level = 0;
    int zoomShot = 0;
    int view = 0;
    int buttons = 0;                 // B
    std::vector<int> order;          // the order table: L button numbers
    int precondition = 0;            // without it every tap counts as wrong
    bool pressedFrame = false;       // the pressed look: frame 2 ...
    bool pressedGlow = false;        // ... and / or the level's glow:
    GlowValues glow;
    bool restartsOnWrongTap = false;
    double restartDelayMs = 300;
    double releaseDelayMs = 300;     // input held after every tap
    double solveDelayMs = 300;       // from the solving tap to the solved animation
    int consumedItem = 0;            // removed from the inventory by the solving tap; 0: none
    int solvedFlag = 0;
    bool solvedFlagAtTap = true;     // set by the solving tap (else by the solved label)
    bool solvedLabelSetsFlag = false;
    bool solvedLabelClearsSubZoom = false;
    bool hasHotspot = true;          // without one the face is the first label
    bool registersSubZoom = false;
    bool faceOpensGate = false;
    std::string closedLabel = "a1";
    std::string faceLabel = "a2";
    std::string solvedLabel = "a3";
    std::string endLabel = "a4";
    ItemStep itemStep;
    std::vector<int> prizes;
    RoomLook roomLook;
    std::string orderTable;          // Z18_ORDER_ARR and its namesakes
    std::string clickHandler;        // Z18_ORDER_CLICK ...
    std::string releaseStep;         // checkfun18 ...

    int length() const { return int(order.size()); }  // L
    std::string name() const;  // "L1 spot 18 order"
};

// One panel of a level's puzzle file; throws platform::DataError.
ClickOrder readClickOrder(const platform::DataNode& v, const PuzzleLevel& level);

// The labels of the panel's close-up child m<N>_1; its counters live with them and are
// reset whenever the face is set up.
engine::LabelSteps clickOrderCloseUp(const ClickOrder& panel);
// The whole zoom shot: the close-up and the room look that shows the solved state.
engine::ZoomShotContent clickOrderSpot(const ClickOrder& panel);

}  // namespace puzzles
