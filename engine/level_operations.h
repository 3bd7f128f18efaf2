#pragma once
// What zoom-shot content, puzzles and the exit door may ask of the level they run in: its
// flags, the input gate, delays, taps and tweens it owns, the items, the Down arrow's way
// back and the end of play. The level controller implements this; content sees no more of
// it. Everything registered here belongs to the level: dropping it ends all of them.
#include <functional>
#include <string>
#include <vector>

#include "platform/runtime/clip.h"
#include "platform/runtime/label_binding.h"
#include "platform/runtime/scheduler.h"
#include "platform/runtime/tweens.h"

namespace engine {

class LevelOperations {
public:
    // ---- flags 1..F: one out of range reads 0 and is never set ----
    virtual int flag(int n) const = 0;
    virtual void setFlag(int n) = 0;

    // ---- the input gate: the root clip's pointer input, shut while animations play ----
    virtual void closeInputGate() = 0;
    virtual void openInputGate() = 0;

    // ---- registrations the level owns ----
    virtual platform::TimerId after(double ms, std::function<void()> fn) = 0;
    // A tap handler under `name`, with the clip shown as a button; off removes both.
    virtual void onTap(platform::Clip* clip, const std::string& name,
                       std::function<void(platform::PointerEvent&)> handler) = 0;
    virtual void offTap(platform::Clip* clip, const std::string& name) = 0;
    // A press or release handler under `name`, for a gesture's two ends (a drag from one
    // clip onto another); off removes it. The clip's button look is onTap's business.
    virtual void onPointer(platform::Clip* clip, platform::PointerEventType type, const std::string& name,
                           std::function<void(platform::PointerEvent&)> handler) = 0;
    virtual void offPointer(platform::Clip* clip, platform::PointerEventType type, const std::string& name) = 0;
    // Frame actions on the frames of the clip's labels.
    virtual void onLabels(platform::Clip* clip, const platform::LabelActions& actions) = 0;
    virtual void tween(platform::Clip* clip, platform::TweenProperty property, double to, double ms,
                       platform::Easing easing, std::function<void()> done = {}) = 0;

    // ---- items ----
    // The player has picked the item up (whether or not it is still held).
    virtual bool taken(int item) const = 0;
    // Single-item and multi-copy offers of the pick-up pictures in a container.
    virtual void offerItems(platform::Clip* container, const std::vector<int>& items) = 0;
    virtual void offerCopies(platform::Clip* container, const std::vector<int>& items,
                                          const std::vector<std::vector<int>>& copies) = 0;
    // The item leaves the inventory.
    virtual void removeItem(int item) = 0;
    // The item's icon shows in the inventory panel again.
    virtual void showIcon(int item) = 0;

    // ---- zoom shots ----
    // The Down operation: back from the zoom shot shown (or its deeper look) to the room.
    virtual void goBack() = 0;
    // The close-up is a deeper look: the Down arrow returns it to its a1 first.
    virtual void setSubZoom(platform::ClipRef closeUp) = 0;
    virtual void clearSubZoom() = 0;

    // ---- the end of play, as the exit door brings it ----
    // The door has started to open: play is over, the turning arrows go.
    virtual void exitDoorOpened() = 0;
    // The end-of-level ad clip shows and plays.
    virtual void showEndOfLevelAd() = 0;
    // Play ends and the level clip goes to its final page.
    virtual void toFinalPage() = 0;

protected:
    ~LevelOperations() = default;
};

}  // namespace engine
