#pragma once
// An item's use: what dropping the item does, read from the "uses" of a level's tables
// (docs/content-format.md). Each rule has a kind and the targets the item may be dropped on;
// the first target whose conditions hold takes the drop.
#include <string>
#include <vector>

#include "platform/runtime/json_reader.h"

namespace engine {

struct LevelDefinition;

// One place the item may be dropped, and the flag a drop there sets (and, unless the use is
// repeatable, that must still be clear).
struct UseTarget {
    int flag = 0;
    int zoomShot = 0;            // whose close-up takes the drop; for a room-view use, whose spot
    int window = 0;              // whose content in_<window> takes the drop
    std::string label;           // the label the target must rest on
    int view = 0;                // room-view use: the view whose spot takes the drop
    std::string subTargetLabel;  // sub-target use: the label s_<item> must rest on
    int completionFlag = 0;      // placement: set when the whole group lies in the close-up
};

struct ItemUseRule {
    enum class Kind {
        ZoomShot,          // dropped on an open close-up, which plays on
        RoomView,          // dropped on a spot of the room while no close-up is open
        SeveralCopies,     // each copy of a multi-copy item fills one marker of a close-up
        SubTarget,         // dropped on a close-up, the item's sub-target s_<item> plays on
        Placement,         // items laid together into a close-up; the last of the group plays it on
        Window,            // dropped on the inspection window's content, which plays on
        ZoomShotOrWindow,  // the zoom-shot targets while the window is empty, else the window's
    };
    Kind kind = Kind::ZoomShot;
    // Zoom-shot and window uses: the flag is not tested and the item is never removed, so the
    // same drop works again.
    bool repeatable = false;
    std::vector<UseTarget> targets;        // for ZoomShotOrWindow, those in close-ups
    std::vector<UseTarget> windowTargets;  // ZoomShotOrWindow: those in windows
    std::string markerPrefix;              // SeveralCopies: marker <prefix><i> of target i
    int completionFlag = 0;                // SeveralCopies: set once every target's flag is
    std::vector<int> groupFlags;           // Placement: the flags of the whole group
};

// Reads one item's use; the level's counts (flags, zoom shots, views, windows) are read
// already. Throws platform::DataError at the place of the fault.
ItemUseRule readItemUse(const platform::DataNode& use, const LevelDefinition& level);

}  // namespace engine
