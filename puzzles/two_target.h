#pragma once
// Two-target items: an item used on two zoom shots before it is used up. Each use sets
// that spot's use flag and leaves the icon hidden; the end label of each spot then decides
// whether the item is used up, each end label doing its work in its own order.
#include <vector>

#include "engine/zoom_shot.h"
#include "platform/runtime/json_reader.h"
#include "puzzles/puzzle_data.h"

namespace puzzles {

struct TwoTargetItem {
    // The parts of a target spot's end label, in the order the spot does them.
    enum class Work { Stop, Test, OpenGate, Offer };

    struct Target {
        int zoomShot = 0;
        int useFlag = 0;        // set by the drop on this spot
        int guardFlag = 0;      // set the first time this end label finds both uses done
        std::vector<Work> order;
        std::vector<int> offers;
    };

    int level = 0;
    RoomLook::Form roomLookForm = RoomLook::Form::Child;  // the level's: how a use shows in the room
    int item = 0;
    Target first, second;

    const Target* target(int zoomShot) const;
};

// One item of a level's puzzle file; each use must be a drop the level's use table makes.
// Throws platform::DataError.
TwoTargetItem readTwoTargetItem(const platform::DataNode& v, const PuzzleLevel& level);

// The two-target test of one end label: both uses done and this spot's guard still 0
// removes the item from the inventory; otherwise its icon is shown again.
void twoTargetTest(engine::LevelOperations& level, const TwoTargetItem& item, int zoomShot);

// The end label a3 of a target spot: stop, test, open the gate and offer, in the spot's order.
engine::ContentAction twoTargetEndLabel(const TwoTargetItem& item, int zoomShot);
// The whole target spot: the item's drop opens its close-up (a1 resting, a2 start label,
// a3 the end label above) and the room look shows the use, in the level's form.
engine::ZoomShotContent twoTargetSpot(const TwoTargetItem& item, int zoomShot);

}  // namespace puzzles
