#pragma once
// What happens when an item is dropped on a target: the item's use rule decides whether the
// drop is a use, which flag it sets, which clip it plays on and what becomes of the icon.
#include <functional>

#include "engine/inspection_window.h"
#include "engine/inventory.h"
#include "engine/level_component.h"
#include "engine/room_views.h"

namespace engine {

class ItemUse : LevelComponent {
public:
    ItemUse(const LevelParts& parts, RoomViews& views, Inventory& inventory, InspectionWindow& window);

    // The item has a use at all: pressing its icon starts a drag.
    bool hasUse(int item) const;
    // The item of `icon` is let go where the drag proxy now is.
    void drop(const platform::ClipRef& icon);

private:
    void dropOnZoomShots(const List& row);
    void dropInWindows(const List& row);
    void dropOnZoomShotOrWindow(const List& row);
    void dropRepeatedlyOnZoomShots(const List& row);
    void dropRepeatedlyInWindows(const List& row);

    // The drop targets are the close-up child m<N>_1 and the window content in_<W> when every
    // condition of a use entry holds, else null.
    platform::Clip* zoomDropTarget(int zoomShot, const std::string& label, int flagNumber, bool testFlag) const;
    platform::Clip* windowDropTarget(int window, const std::string& label, int flagNumber, bool testFlag) const;
    // Tries entries 1..count in order until one is used; a drop that fits none shows the icon.
    bool walkEntries(int count, const std::function<bool(int)>& tryEntry);
    // Entries whose flags, zoom shots (or windows) and labels lists start at `flagsAt`:
    // the first that fits sets its flag, closes the input gate and plays the target on.
    bool playZoomShotEntry(const List& row, std::size_t flagsAt, bool testFlag);
    bool playWindowEntry(const List& row, std::size_t flagsAt, bool testFlag);
    void roomViewDrop(const List& row, int item);
    void multiCopyDrop(const List& row, int item);
    void subTargetDrop(const List& row, int item);
    void placementDrop(const List& row, int item);
    // A single-use item leaves the inventory; an item with further uses stays hidden.
    void afterUse(int item, int entries);
    void showIcon();

    RoomViews& views_;
    Inventory& inventory_;
    InspectionWindow& window_;
    platform::ClipRef icon_;  // the icon of the item being dropped
};

}  // namespace engine
