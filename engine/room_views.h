#pragma once
// Room views and zoom shots: turning between walls with the arrows, opening a zoom shot's
// close-up and going back down from it, the completion of zoom shots and the binding of
// their content.
#include <functional>
#include <vector>

#include "engine/inspection_window.h"
#include "engine/inventory.h"
#include "engine/level_component.h"
#include "engine/overlays.h"
#include "engine/zoom_shot.h"

namespace engine {

class RoomViews : LevelComponent {
public:
    // `rebindLevelLabels` binds the level clip's labels again, which runs the view's arrival
    // once more.
    RoomViews(const LevelParts& parts, const std::vector<ZoomShotContent>& content, Inventory& inventory,
              InspectionWindow& window, Overlays& overlays, std::function<void()> rebindLevelLabels);

    // The four arrows RightBtn, LeftBtn, UpBtn, DownBtn of the view shown.
    void findArrows();
    void armArrows();
    // The turning arrows in a view, only Down in a close-up; the window's close button.
    void showArrows();
    // The player arrives in view v (the frame action of its label a<v>).
    void arriveIn(int view);
    // The Down arrow: back from a deeper look to its close-up, or from a close-up to the room.
    void goBack();
    // A close-up's deeper look, which the Down arrow returns to its a1 first.
    void setDeeperLook(platform::ClipRef closeUp) { deeperLook_ = std::move(closeUp); }
    void clearDeeperLook() { deeperLook_.reset(); }
    const platform::ClipRef& deeperLook() const { return deeperLook_; }

    // The open zoom shot m<N>, and the clip Clip<v> of view v.
    platform::Clip* openSpot() const { return openSpot_.get(); }
    platform::Clip* viewClip(int view) const;

private:
    void turn(platform::PointerEvent& e);
    void armSpots(platform::Clip* view, int first, int last);
    void markIfComplete(int zoomShot);
    // A tap on a spot of the room (it runs on the release) opens its close-up.
    void openTappedSpot(platform::PointerEvent& e);
    void reopenZoomShot();
    void bindZoomShots(int view);
    void bindZoomShot(int zoomShot);
    const ZoomShotContent* content(int zoomShot) const;

    const std::vector<ZoomShotContent>& content_;
    Inventory& inventory_;
    InspectionWindow& window_;
    Overlays& overlays_;
    std::function<void()> rebindLevelLabels_;
    std::vector<platform::ClipRef> arrows_;  // at 1..4
    platform::ClipRef openSpot_;
    platform::ClipRef deeperLook_;
};

}  // namespace engine
