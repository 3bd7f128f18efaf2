#pragma once
// The exit door: the one zoom shot that ends a level. Its close-up holds the lock; once the
// lock is open the zoom shot closes itself and the room look shows the door, whose clip
// plays the opening, starts the end-of-level ad clip or goes straight to the final page.
// Levels differ only in the numbers of ExitDoorSpec, which each level's tables give (its
// "door").
#include <string>

#include "engine/zoom_shot.h"
#include "platform/runtime/json_reader.h"

namespace engine {

struct ExitDoorSpec {
    int zoomShot = 0;
    // The close-up child's last label: a3, or a4 where the lock is a sub-zoom.
    std::string endLabel = "a3";
    // The close-up's hotspot clickmc opens the lock as a sub-zoom resting at a2; the item
    // then plays it through a3 (sub-zoom cleared, input shut) to the end label.
    bool subZoom = false;
    // Set by the drop of the lock's item; without a sub-zoom also at the close-up's a2.
    int lockFlag = 0;
    // Automatic closing after the end label, once, guarded by its own flag.
    double closingDelayMs = 0;
    int closingFlag = 0;
    bool closingOpensGate = true;
    // The room-look child shows the door (its a2) while this flag is set.
    int showDoorFlag = 0;
    // The door plays its opening when the first flag is set and the second is not.
    int doorPlaysWhenSet = 0;
    int doorPlaysWhenClear = 0;
    // Set when the door starts opening.
    int doorFlag = 0;
    // Where the door's a1 goes once the door flag is set: a3 runs the ad clip again, a4
    // goes to the final page at once.
    std::string doorOpenedLabel = "a4";
};

// The zoom-shot content of an exit door, for the engine's generic binder.
ZoomShotContent exitDoor(const ExitDoorSpec& spec);

// Reads a level's "door" from its tables: its zoom shot one of the level's 1..zoomShots, its
// flags among the level's 1..flags.
ExitDoorSpec readExitDoor(const platform::DataNode& door, int zoomShots, int flags);

}  // namespace engine
