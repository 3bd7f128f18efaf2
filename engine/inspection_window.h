#pragma once
// The inspection window: a magnified view of a window item, opened by pressing its icon and
// closed by its close button. Its content follows the close-up pattern, and picking up
// everything found inside lets the window item leave the inventory.
#include <vector>

#include "engine/level_component.h"
#include "engine/zoom_shot.h"

namespace engine {

class InspectionWindow : LevelComponent {
public:
    InspectionWindow(const LevelParts& parts, const std::vector<WindowContent>& content);

    // At the start of play: the window shows nothing, and each window label binds its content.
    void clear();
    void arm();
    // The window clip IN_WIN_PAN, or null before play has started.
    platform::Clip* clip() const { return window_.get(); }
    bool empty() const;
    // The window shows something whose window item has left the inventory, so no press on its
    // icon can bring the close button back.
    bool itemGone() const;
    // A press on the icon of `item` opens the window it is the window item of (or keeps it
    // open); true when it did, and then nothing is dragged.
    bool openFor(int item);
    void close(platform::PointerEvent& e);
    // After a pick-up: once everything the open window holds is picked up, its item goes.
    void removeItemOnceEmptied();

    // The window the last press opened (0 for none), and whether that press opened one.
    int openedWindow() const { return openedWindow_; }
    bool openedByPress() const { return openedByPress_; }

private:
    void showWindow(int window);
    const WindowContent* content(int window) const;

    const std::vector<WindowContent>& content_;
    platform::ClipRef window_;
    int openedWindow_ = 0;
    bool openedByPress_ = false;
};

}  // namespace engine
