/*
 * Moves the player between the room's views and in and out of their zoom shots. Arriving in a view
 * sets the state's view frame, shows the arrows that apply, then either reopens the zoom shot the
 * state names or arms the view's spots for tapping, and binds the zoom shots' content to their
 * frame labels. A tap opens a spot and brings it to the front; going back undoes that and has the
 * view bound afresh. The open zoom shot's number in the state decides between these paths, so it
 * must be right before arrows are shown or spots armed. The arrows have to be found before they
 * are armed or shown.
 */
#include "engine/room_views.h"

#include "engine/content_binding.h"
#include "platform/runtime/label_binding.h"

namespace engine {

using platform::PointerEvent;

namespace {

const char* const kArrowNames[] = {"", "RightBtn", "LeftBtn", "UpBtn", "DownBtn"};
constexpr int kRight = 1, kLeft = 2, kDown = 4;
constexpr const char* kOpenHandler = "openTappedSpot";

}  // namespace

RoomViews::RoomViews(const LevelParts& parts, const std::vector<ZoomShotContent>& content, Inventory& inventory,
                     InspectionWindow& window, Overlays& overlays, std::function<void()> rebindLevelLabels)
    : LevelComponent(parts),
      content_(content),
      inventory_(inventory),
      window_(window),
      overlays_(overlays),
      rebindLevelLabels_(std::move(rebindLevelLabels)) {}

platform::Clip* RoomViews::viewClip(int view) const { return levelClip_.child("Clip" + std::to_string(view)); }

void RoomViews::findArrows() {
    // The empty entry at 0 keeps the indexes in step with kArrowNames and the arrowsShown rows,
    // which also start at 1.
    arrows_.assign(1, {});
    for (int i = 1; i <= 4; ++i) arrows_.push_back(levelClip_.child(kArrowNames[i]));
}

void RoomViews::armArrows() {
    for (int i = 1; i <= 4; ++i) {
        platform::Clip* arrow = arrows_[i].get();
        if (!arrow) continue;
        // The handler is shared by the four arrows, and this number is how it tells them apart.
        arrow->num = i;
        onTap(arrow, "turn", [this](PointerEvent& e) { turn(e); });
        // An arrow that cannot be used while an animation runs says so.
        arrow->stage().touchFeedback().fadeWhileBusy(arrow);
    }
}

// Arrow 3, up, has no branch here, so a tap on it changes nothing. A right or left arrow with an
// empty target leaves the player in the same view.
void RoomViews::turn(PointerEvent& e) {
    int arrow = e.currentTarget->num;
    if (arrow == kRight || arrow == kLeft) {
        // Cleared before the move, since arriveIn takes a number other than 0 to mean a close-up
        // that must be opened again.
        state_.openZoomShot = 0;
        const std::string& to = definition_.arrowTargets[state_.viewFrame][arrow];
        if (!to.empty()) levelClip_.gotoAndStop(to);
    } else if (arrow == kDown) {
        goBack();
    }
}

void RoomViews::showArrows() {
    const auto& shown = state_.arrowsShown;
    if (state_.openZoomShot == 0) {
        for (int i = 1; i <= 3; ++i) {
            // A view frame with no row, or a row too short for this arrow, hides the arrow rather
            // than reading past the table.
            bool visible = state_.viewFrame < int(shown.size()) && shown[state_.viewFrame].size() > std::size_t(i) &&
                           shown[state_.viewFrame][i] == 1;
            arrows_[i].setVisible(visible);
        }
        arrows_[kDown].setVisible(false);
    } else {
        for (int i = 1; i <= 3; ++i) arrows_[i].setVisible(false);
        arrows_[kDown].setVisible(true);
    }
    platform::Clip* close = levelClip_.child("CloseBtn");
    if (close) {
        // Pressing the window item's icon shows the button again; once that item has left
        // the inventory nothing else could, and the window would stay over the room.
        close->setVisible(window_.itemGone());
        onTap(close, "closeWindow", [this](PointerEvent& e) { window_.close(e); });
    }
}

void RoomViews::arriveIn(int view) {
    platform::Clip* level = levelClip_.get();
    if (!level) return;
    level->gotoAndStop("a" + std::to_string(view));
    // Read back after the jump, because showArrows and bindZoomShots below both work from this
    // frame.
    state_.viewFrame = level->currentFrame();
    showArrows();
    platform::Clip* clip = viewClip(view);
    // A close-up is still open in the state, as in a continued game, so its spot is found by
    // number and shown open. The view's other spots are left unarmed until goBack has the view
    // bound again.
    if (state_.openZoomShot != 0) {
        openSpot_ = clip ? clip->child("m" + std::to_string(state_.openZoomShot)) : nullptr;
        reopenZoomShot();
    } else {
        auto [first, last] = definition_.spotRanges[view];
        armSpots(clip, first, last);
    }
    auto lying = definition_.itemsInView.find(view);
    if (lying != definition_.itemsInView.end()) inventory_.offerItems(clip, lying->second);
    bindZoomShots(view);
    overlays_.arm();
}

void RoomViews::armSpots(platform::Clip* view, int first, int last) {
    if (!view || state_.openZoomShot != 0) return;
    for (int n = first; n <= last; ++n) {
        platform::Clip* spot = view->child("m" + std::to_string(n));
        if (!spot) continue;
        spot->stop();
        spot->num = n;
        // The place in the view's stacking order, noted while the spot is closed; opening moves
        // the spot to the front and goBack needs this to put it back.
        spot->ind = view->childIndex(spot);
        // Must come before the test below, so that a spot whose rule has just been met is not
        // armed once more.
        markIfComplete(n);
        if (state_.completedZoomShots[n] == 0)
            onTap(spot, kOpenHandler, [this](PointerEvent& e) { openTappedSpot(e); });
        else
            offTap(spot, kOpenHandler);
    }
}

// Sets the mark but does not clear it. A rule of one flag and one item needs both: with only the
// flag set, ones is 1 against a size of 2 and the spot still opens. An empty rule never completes
// a spot, which is why ones must not be 0.
void RoomViews::markIfComplete(int n) {
    if (n < 1 || n >= int(definition_.completion.size())) return;
    const auto& rule = definition_.completion[n];
    std::size_t ones = 0;
    for (const CompletionRef& ref : rule)
        ones += (ref.kind == CompletionRef::Kind::Flag ? state_.flag(ref.number) : (state_.taken(ref.number) ? 1 : 0)) == 1;
    if (ones != 0 && ones == rule.size()) state_.completedZoomShots[n] = 1;
}

void RoomViews::openTappedSpot(PointerEvent& e) {
    platform::Clip* spot = e.currentTarget;
    openSpot_ = spot;
    offTap(spot, kOpenHandler);
    spot->gotoAndStop(2);
    state_.openZoomShot = spot->num;
    state_.openZoomShotIndex = spot->ind;
    // Its close-up covers the other zoom shots of the view.
    if (platform::Clip* view = spot->parent()) view->setChildIndex(spot, view->numChildren() - 1);
    showArrows();
}

// Leaves the open number and child index in the state as they are: the index there dates from the
// first opening, and reading it again now could give a different place.
void RoomViews::reopenZoomShot() {
    platform::Clip* spot = openSpot_.get();
    if (!spot) return;
    offTap(spot, kOpenHandler);
    spot->gotoAndStop(2);
    if (platform::Clip* view = spot->parent()) view->setChildIndex(spot, view->numChildren() - 1);
    showArrows();
}

// Goes back one step at a time: with a deeper look set, the first call only returns that clip to
// a1, and the next one closes the zoom shot.
void RoomViews::goBack() {
    if (platform::Clip* deeper = deeperLook_.get()) {
        deeperLook_.reset();
        deeper->gotoAndStop("a1");
        return;
    }
    deeperLook_.reset();
    if (platform::Clip* spot = openSpot_.get()) {
        // Uses the stored index, so it has to run before the index is reset below.
        if (platform::Clip* view = spot->parent()) view->setChildIndex(spot, state_.openZoomShotIndex);
        spot->gotoAndStop(1);
    }
    // Has to be 0 before the two calls below: showArrows would keep the Down arrow, and armSpots
    // returns at once while a zoom shot is open.
    state_.openZoomShot = 0;
    state_.openZoomShotIndex = 0;
    openSpot_.reset();
    showArrows();
    // Binding the current view's frame again runs its action once more: the view is armed
    // anew, the zoom shot just closed included.
    rebindLevelLabels_();
}

void RoomViews::bindZoomShots(int view) {
    auto [first, last] = definition_.spotRanges[view];
    for (int n = first; n <= last; ++n) bindZoomShot(n);
}

// The label actions keep this pointer into the list, so the list must not change while they are
// bound.
const ZoomShotContent* RoomViews::content(int n) const {
    for (const auto& z : content_)
        if (z.number == n) return &z;
    return nullptr;
}

void RoomViews::bindZoomShot(int n) {
    const ZoomShotContent* shown = content(n);
    // View clips are numbered one below their frame: at view frame 3 the player is in Clip2.
    int view = state_.viewFrame - 1;
    platform::Clip* viewNow = viewClip(view);
    platform::Clip* spot = viewNow ? viewNow->child("m" + std::to_string(n)) : nullptr;
    if (!shown || !spot) return;
    platform::ClipRef spotRef(spot);
    const std::string id = std::to_string(n);
    // Run afresh by each action, so the clips are looked up at that moment and not held from
    // binding time. If the spot has gone, its clips come out null.
    auto context = [this, n, spotRef, id]() {
        platform::Clip* m = spotRef.get();
        return ZoomContext{level_, n, m, m ? m->child("m" + id + "_1") : nullptr, m ? m->child("m" + id + "_2") : nullptr};
    };
    platform::LabelActions actions{
        {"a1",
         [spotRef, context, shown] {
             spotRef.gotoAndStop("a1");
             ZoomContext ctx = context();
             if (shown->roomLook && ctx.zoomShot) shown->roomLook(ctx);
         }},
        {"a2",
         [this, spotRef, context, shown] {
             spotRef.gotoAndStop("a2");
             // The context is built after the jump to a2, so the close-up is looked up with the
             // spot already on that frame.
             bindContentLabels(context().closeUp.get(), owner_, shown->closeUp, context);
         }}};
    if (shown->afterLook)
        actions.push_back({"a3", [spotRef, context, shown] {
                               spotRef.gotoAndStop("a3");
                               ZoomContext ctx = context();
                               if (ctx.zoomShot) shown->afterLook(ctx);
                           }});
    platform::bindLabels(spot, owner_, actions);
}

}  // namespace engine
