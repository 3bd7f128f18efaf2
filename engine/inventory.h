#pragma once
// The inventory panel: the icons and their slots, the offer of items to pick up, the fly-in of
// a picked item to the panel, the copy counter of multi-copy items, an item's removal and the
// panel's scrolling by pages.
#include <functional>
#include <vector>

#include "engine/inspection_window.h"
#include "engine/level_component.h"

namespace engine {

class Inventory : LevelComponent {
public:
    Inventory(const LevelParts& parts, InspectionWindow& window);

    // At the start of play: the panel, its page arrows and the drag proxy.
    void arm();
    // Where each icon rests while it is not held.
    void noteRestPositions();
    // The icon md<item> in the panel, and the drag proxy "called".
    platform::Clip* icon(int item) const;
    platform::Clip* proxy() const { return proxy_.get(); }

    // Offers single items (obj<item>_0) and copies (obj<item>_<copy>) lying in a container.
    void offerItems(platform::Clip* container, const std::vector<int>& items);
    void offerCopies(platform::Clip* container, const std::vector<int>& items,
                     const std::vector<std::vector<int>>& copies);
    // The held list as a new game or a continued one starts it, from the pick-up marks.
    void gatherHeldItems();
    // Every held icon on its slot, newest first.
    void arrange();
    // The item leaves the inventory: its icon back at its rest position.
    void removeItem(int item);
    void showCopyCount(platform::Clip* icon, int count);

private:
    void pickUp(platform::PointerEvent& e);
    void pickUpCopy(platform::PointerEvent& e);
    void flyIn(platform::PointerEvent& e, int item, std::function<void()> done);
    void landed(platform::ClipRef proxy);
    void landedCopy(platform::ClipRef proxy, int item);
    void nextPage(platform::PointerEvent& e);
    void previousPage(platform::PointerEvent& e);

    InspectionWindow& window_;
    platform::ClipRef panel_;  // CONT_MC inside PAN_MC
    platform::ClipRef proxy_;
};

}  // namespace engine
