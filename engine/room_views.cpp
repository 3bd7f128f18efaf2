// Room views, arrows and zoom shots: turning between walls, opening and closing close-ups,
// the completion of zoom shots, the input gate and the binding of zoom-shot content.
#include "engine/level_controller.h"
#include "platform/label_binding.h"

namespace engine {

using platform::PointerEvent;

void LevelController::DisabledFunc() {
    if (platform::Clip* root = rootClip()) {
        root->setMouseEnabled(false);
        root->setMouseChildren(false);
    }
}

void LevelController::EnabledFunc() {
    if (platform::Clip* root = rootClip()) {
        root->setMouseEnabled(true);
        root->setMouseChildren(true);
    }
}

platform::Clip* LevelController::viewClip(int view) const { return GAME_LEVEL.child("Clip" + std::to_string(view)); }

void LevelController::BTN_PROCESS_FUN() {
    for (int i = 1; i <= 4; ++i) {
        platform::Clip* arrow = GME_VIS_BTNARR[i].get();
        if (!arrow) continue;
        arrow->num = i;
        onTap(arrow, "BTN_PROC_ARR", [this](PointerEvent& e) { BTN_PROC_ARR(e); });
        // An arrow that cannot be used while an animation runs says so.
        arrow->stage().touchFeedback().fadeWhileBusy(arrow);
    }
}

void LevelController::BTN_PROC_ARR(PointerEvent& e) {
    int arrow = e.currentTarget->num;
    if (arrow == 1 || arrow == 2) {
        state_.openZoomShot = 0;
        const std::string& to = definition_.arrowTargets[state_.viewFrame][arrow];
        if (!to.empty()) GAME_LEVEL.gotoAndStop(to);
    } else if (arrow == 4) {
        DOWN_SET_FUN();
    }
}

void LevelController::BTN_VISIBLE_FUN() {
    if (state_.openZoomShot == 0) {
        for (int i = 1; i <= 3; ++i) {
            bool shown = state_.viewFrame < int(state_.arrowsShown.size()) && state_.arrowsShown[state_.viewFrame].size() > std::size_t(i) &&
                         state_.arrowsShown[state_.viewFrame][i] == 1;
            GME_VIS_BTNARR[i].setVisible(shown);
        }
        GME_VIS_BTNARR[4].setVisible(false);
    } else {
        for (int i = 1; i <= 3; ++i) GME_VIS_BTNARR[i].setVisible(false);
        GME_VIS_BTNARR[4].setVisible(true);
    }
    platform::Clip* close = GAME_LEVEL.child("CloseBtn");
    if (close) {
        // Pressing the window item's icon shows the button again; once that item has left
        // the inventory nothing else could, and the window would stay over the room.
        close->setVisible(windowItemGone());
        onTap(close, "CLOSE_BTN_FUN", [this](PointerEvent& e) { CLOSE_BTN_FUN(e); });
    }
}

void LevelController::CLIP_FUN(int view) {
    platform::Clip* level = GAME_LEVEL.get();
    if (!level) return;
    level->gotoAndStop("a" + std::to_string(view));
    state_.viewFrame = level->currentFrame();
    BTN_VISIBLE_FUN();
    platform::Clip* clip = viewClip(view);
    if (state_.openZoomShot != 0) {
        GME_CLIP = clip ? clip->child("m" + std::to_string(state_.openZoomShot)) : nullptr;
        ZOOM_RE_SET_FUN();
    } else {
        auto [first, last] = definition_.spotRanges[view];
        ZOOM_CALL_FUN(clip, first, last);
    }
    auto lying = definition_.itemsInView.find(view);
    if (lying != definition_.itemsInView.end()) SINGLE_OBJECT_PROC_FUN(clip, lying->second);
    ZOOM_SHOTS_FUN(view);
    HINT_HOME_FUN();
}

void LevelController::ZOOM_CALL_FUN(platform::Clip* view, int first, int last) {
    if (!view || state_.openZoomShot != 0) return;
    for (int n = first; n <= last; ++n) {
        platform::Clip* spot = view->child("m" + std::to_string(n));
        if (!spot) continue;
        spot->stop();
        spot->num = n;
        spot->ind = view->childIndex(spot);
        ZOOM_CHECK_FUN(n);
        if (state_.completedZoomShots[n] == 0)
            onTap(spot, "ZOOM_PRESS_FUN", [this](PointerEvent& e) { ZOOM_PRESS_FUN(e); });
        else
            offTap(spot, "ZOOM_PRESS_FUN");
    }
}

void LevelController::ZOOM_CHECK_FUN(int n) {
    if (n < 1 || n >= int(definition_.completion.size())) return;
    const auto& rule = definition_.completion[n];
    std::size_t ones = 0;
    for (const CompletionRef& ref : rule)
        ones += (ref.kind == CompletionRef::Kind::Flag ? flag(ref.number) : (taken(ref.number) ? 1 : 0)) == 1;
    if (ones != 0 && ones == rule.size()) state_.completedZoomShots[n] = 1;
}

void LevelController::ZOOM_PRESS_FUN(PointerEvent& e) {
    platform::Clip* spot = e.currentTarget;
    GME_CLIP = spot;
    offTap(spot, "ZOOM_PRESS_FUN");
    spot->gotoAndStop(2);
    state_.openZoomShot = spot->num;
    state_.openZoomShotIndex = spot->ind;
    // Its close-up covers the other zoom shots of the view.
    if (platform::Clip* view = spot->parent()) view->setChildIndex(spot, view->numChildren() - 1);
    BTN_VISIBLE_FUN();
}

void LevelController::ZOOM_RE_SET_FUN() {
    platform::Clip* spot = GME_CLIP.get();
    if (!spot) return;
    offTap(spot, "ZOOM_PRESS_FUN");
    spot->gotoAndStop(2);
    if (platform::Clip* view = spot->parent()) view->setChildIndex(spot, view->numChildren() - 1);
    BTN_VISIBLE_FUN();
}

void LevelController::DOWN_SET_FUN() {
    if (platform::Clip* sub = DOWN_CLIP.get()) {
        DOWN_CLIP.reset();
        sub->gotoAndStop("a1");
        return;
    }
    DOWN_CLIP.reset();
    if (platform::Clip* spot = GME_CLIP.get()) {
        if (platform::Clip* view = spot->parent()) view->setChildIndex(spot, state_.openZoomShotIndex);
        spot->gotoAndStop(1);
    }
    state_.openZoomShot = 0;
    state_.openZoomShotIndex = 0;
    GME_CLIP.reset();
    BTN_VISIBLE_FUN();
    // Binding the current view's frame again runs its action once more: the view is armed
    // anew, the zoom shot just closed included.
    CLIP_PROCESS_FUN();
}

void LevelController::ZOOM_SHOTS_FUN(int view) {
    auto [first, last] = definition_.spotRanges[view];
    for (int n = first; n <= last; ++n) Z_FUN(n);
}

// Binds the labels of a close-up child or window content; each action gets the clips as
// they are when it runs, since they are rebuilt whenever their frames are entered again.
void LevelController::bindContentLabels(platform::Clip* clip, const LabelSteps& steps,
                                        std::function<ZoomContext()> context) {
    platform::LabelActions actions;
    for (const auto& [label, step] : steps) {
        ContentAction action = step;
        actions.push_back({label, [context, action] {
                               ZoomContext c = context();
                               if (c.closeUp) action(c);
                           }});
    }
    platform::bindLabels(clip, owner_, actions);
}

const ZoomShotContent* LevelController::zoomContent(int n) const {
    for (const auto& z : content_.zoomShots)
        if (z.number == n) return &z;
    return nullptr;
}

void LevelController::Z_FUN(int n) {
    const ZoomShotContent* content = zoomContent(n);
    int view = state_.viewFrame - 1;
    platform::Clip* viewNow = viewClip(view);
    platform::Clip* spot = viewNow ? viewNow->child("m" + std::to_string(n)) : nullptr;
    if (!content || !spot) return;
    platform::ClipRef spotRef(spot);
    const std::string id = std::to_string(n);
    auto context = [this, n, spotRef, id]() {
        platform::Clip* m = spotRef.get();
        return ZoomContext{*this, n, m, m ? m->child("m" + id + "_1") : nullptr, m ? m->child("m" + id + "_2") : nullptr};
    };
    platform::LabelActions actions{
        {"a1",
         [spotRef, context, content] {
             spotRef.gotoAndStop("a1");
             ZoomContext ctx = context();
             if (content->roomLook && ctx.zoomShot) content->roomLook(ctx);
         }},
        {"a2",
         [this, spotRef, context, content] {
             spotRef.gotoAndStop("a2");
             bindContentLabels(context().closeUp.get(), content->closeUp, context);
         }}};
    if (content->afterLook)
        actions.push_back({"a3", [spotRef, context, content] {
                               spotRef.gotoAndStop("a3");
                               ZoomContext ctx = context();
                               if (ctx.zoomShot) content->afterLook(ctx);
                           }});
    platform::bindLabels(spot, owner_, actions);
}

}  // namespace engine
