#pragma once
// Dragging an item: the press on its icon (which may open the inspection window instead),
// the drag proxy trailing the finger, the cancel at the room's edge, and the release, which
// hands the item to item use.
#include "engine/inspection_window.h"
#include "engine/inventory.h"
#include "engine/item_use.h"
#include "engine/level_component.h"

namespace engine {

class ItemDrag : LevelComponent {
public:
    ItemDrag(const LevelParts& parts, Inventory& inventory, InspectionWindow& window, ItemUse& use);

    // Every icon starts a drag when pressed; at the end of play none does.
    void armIcons();
    void disarmIcons();
    // The shell covers the level: a drag under way ends with the item back in its slot.
    void endDrag();

    bool dragging() const { return dragging_; }
    // The icon last pressed; it stays remembered after the drag.
    const platform::ClipRef& pressedIcon() const { return pressedIcon_; }

private:
    void press(platform::PointerEvent& e);
    void follow();
    void release(platform::PointerEvent& e);
    void parkProxy();
    void stopFollowing();

    Inventory& inventory_;
    InspectionWindow& window_;
    ItemUse& use_;
    platform::ClipRef pressedIcon_;
    bool dragging_ = false;
};

}  // namespace engine
