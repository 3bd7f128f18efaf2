#pragma once
// What happens when an item is dropped on a target: the item's use rule decides whether the
// drop is a use, which flag it sets, which clip it plays on and what becomes of the icon.
#include <functional>
#include <vector>

#include "engine/inspection_window.h"
#include "engine/inventory.h"
#include "engine/item_use_rule.h"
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
    // Each kind's drop; `item` is the dropped icon's.
    void dropOnCloseUp(const ItemUseRule& rule, int item);
    void dropOnRoomView(const ItemUseRule& rule, int item);
    void dropCopy(const ItemUseRule& rule, int item);
    void dropOnSubTarget(const ItemUseRule& rule, int item);
    void placeItem(const ItemUseRule& rule, int item);
    void dropInWindow(const ItemUseRule& rule, int item);
    void dropOnCloseUpOrInWindow(const ItemUseRule& rule);

    // The close-up child m<N>_1 of the open zoom shot, or the window content in_<W>, when the
    // drop fits the target; else null. A repeatable use does not test the target's flag.
    platform::Clip* closeUpTaking(const UseTarget& target, bool testFlag) const;
    platform::Clip* windowContentTaking(const UseTarget& target, bool testFlag) const;
    // Tries the targets in order until one takes the drop; a drop that fits none shows the icon.
    bool firstTaking(const std::vector<UseTarget>& targets, const std::function<bool(const UseTarget&, int)>& take);
    // The first target that takes the drop gets its flag set and plays on, behind a closed gate.
    bool playCloseUp(const std::vector<UseTarget>& targets, bool testFlag);
    bool playWindowContent(const std::vector<UseTarget>& targets, bool testFlag);
    bool allSet(const std::vector<UseTarget>& targets) const;
    bool allSet(const std::vector<int>& flags) const;
    // A single-use item leaves the inventory; an item with further uses stays hidden.
    void afterUse(int item, std::size_t targets);
    void showIcon();

    RoomViews& views_;
    Inventory& inventory_;
    InspectionWindow& window_;
    platform::ClipRef icon_;  // the icon of the item being dropped
};

}  // namespace engine
