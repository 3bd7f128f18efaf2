#pragma once
// The timed symbol stop: two symbols animate by themselves on the close-up's face; the
// player stops the first by tapping button c1 while the first symbol passes through its
// target window, then taps c2 while the second symbol passes through its window.
#include <string>
#include <vector>

#include "engine/zoom_shot.h"
#include "platform/runtime/json_reader.h"
#include "puzzles/puzzle_data.h"
#include "puzzles/puzzle_steps.h"

namespace puzzles {

struct SymbolStop {
    int level = 0;
    int zoomShot = 0;
    int view = 0;
    int hotspotFlag = 0;              // set by the hotspot tap; the close-up then skips a1
    ItemStep itemStep;                // the item that makes the symbols appear
    int solvedFlag = 0;
    std::string firstSymbol = "a1";   // the symbol clips, children of the close-up
    std::string secondSymbol = "a2";
    std::string windowFrom = "a1";    // target window: current label within these, text order
    std::string windowTo = "a2";
    int firstStopFrame = 0;           // where the first symbol is sent by the first stop
    int secondStopFrame = 0;          // ... and by the second stop
    std::vector<int> prizes;
    RoomLook roomLook;

    std::string name() const;  // "L2 spot 9 symbol stop"
};

// One symbol stop of a level's puzzle file; throws platform::DataError.
SymbolStop readSymbolStop(const platform::DataNode& v, const PuzzleLevel& level);

// Whether a symbol's current label lies in the target window (a frame before any label
// lies outside it).
bool inTargetWindow(const SymbolStop& stop, const std::string& currentLabel);

// The labels a1 to a6 of the close-up child: closed, item step, symbol face, solved, end.
engine::LabelSteps symbolStopCloseUp(const SymbolStop& stop);
// The whole zoom shot: the close-up and its three room looks.
engine::ZoomShotContent symbolStopSpot(const SymbolStop& stop);

}  // namespace puzzles
