// The inventory panel: icons and their slots, offering items for pick-up, the fly-in of a
// picked item to the panel, the copy counter of multi-copy items, item removal and the
// panel's scrolling by pages.
#include <algorithm>
#include <cstdlib>

#include "engine/level_controller.h"
#include "engine/room_constants.h"

namespace engine {

using platform::Easing;
using platform::PointerEvent;
using platform::TweenProperty;

namespace {

constexpr double kFlyInX = 735;
constexpr double kFlyInY = 95;
constexpr double kFlyInMs = 500;
constexpr double kPanelResetMs = 200;
constexpr double kScrollStep = 399;
constexpr double kScrollMs = 500;
constexpr double kLastPageY = -3192;

platform::Clip* pickUpChild(platform::Clip* container, int item, int copy) {
    return container ? container->child("obj" + std::to_string(item) + "_" + std::to_string(copy)) : nullptr;
}

// The copy number of a pick-up child obj<item>_<copy>.
int copyOf(const platform::Clip& child) {
    const std::string& name = child.name();
    std::size_t underscore = name.rfind('_');
    return underscore == std::string::npos ? 0 : std::atoi(name.c_str() + underscore + 1);
}

}  // namespace

void LevelController::showCopyCount(platform::Clip* icon, int count) {
    platform::Clip* label = icon ? icon->child("stxt") : nullptr;
    if (!label) return;
    label->setText(std::to_string(count));
    label->setVisible(true);
}

void LevelController::OBJECT_DRAG_FUN() {
    for (int n = 1; n <= state_.itemCount; ++n) {
        platform::Clip* md = icon(n);
        if (!md) continue;
        md->count = 0;
        md->num = n;
        if (platform::Clip* label = md->child("stxt")) label->setVisible(false);
        md->setButtonMode(true);
        md->addHandler(platform::PointerEventType::Press, owner_, "PAN_DOWN_FUN",
                       [this](PointerEvent& e) { PAN_DOWN_FUN(e); });
    }
}

void LevelController::OBJECT_INIT_FUN() {
    for (int n = 1; n <= state_.itemCount; ++n) {
        if (platform::Clip* md = icon(n)) {
            md->dx = md->x();
            md->dy = md->y();
        }
    }
}

void LevelController::SCROLL_FUN() {
    platform::Clip* panel = GAME_LEVEL.child("PAN_MC");
    if (!panel) return;
    onTap(panel->child("Up_Arr"), "Up_Arr_FUN", [this](PointerEvent& e) { Up_Arr_FUN(e); });
    onTap(panel->child("Down_Arr"), "Down_Arr_FUN", [this](PointerEvent& e) { Down_Arr_FUN(e); });
    for (const char* arrow : {"Up_Arr", "Down_Arr"}) panel->stage().touchFeedback().fadeWhileBusy(panel->child(arrow));
}

void LevelController::SINGLE_OBJECT_PROC_FUN(platform::Clip* container, const std::vector<int>& items) {
    for (int item : items) {
        platform::Clip* child = pickUpChild(container, item, 0);
        if (!child) continue;
        if (taken(item)) {
            child->setVisible(false);
        } else {
            child->num = item;
            onTap(child, "S_CLIP_FUN", [this](PointerEvent& e) { S_CLIP_FUN(e); });
        }
    }
}

void LevelController::MULTIPLE_OBJECT_PROC_FUN(platform::Clip* container, const std::vector<int>& items,
                                               const std::vector<std::vector<int>>& copies) {
    for (std::size_t i = 0; i < items.size() && i < copies.size(); ++i) {
        int item = items[i];
        for (int copy : copies[i]) {
            platform::Clip* child = pickUpChild(container, item, copy);
            if (!child) continue;
            const auto& marks = state_.pickUpMarks[item];
            if (copy >= 1 && copy < int(marks.size()) && marks[copy] == 1) {
                child->setVisible(false);
            } else {
                child->num = item;
                onTap(child, "SM_CLIP_FUN", [this](PointerEvent& e) { SM_CLIP_FUN(e); });
            }
        }
    }
}

void LevelController::flyIn(PointerEvent& e, int item, std::function<void()> done) {
    platform::Clip* proxy = GME_CAL_CLIP.get();
    if (!proxy) return;
    proxy->gotoAndStop(item);
    proxy->setPosition(e.stageX, e.stageY);
    auto& tweens = services().stage.tweens();
    // The panel shows its first page again, where the new item will stand.
    tweens.start(owner_, GME_PAN_CLIP.get(), TweenProperty::Y, 0, kPanelResetMs, Easing::Linear);
    tweens.start(owner_, proxy, TweenProperty::X, kFlyInX, kFlyInMs, Easing::SineIn);
    tweens.start(owner_, proxy, TweenProperty::Y, kFlyInY, kFlyInMs, Easing::SineIn, std::move(done));
}

void LevelController::S_CLIP_FUN(PointerEvent& e) {
    platform::Clip* child = e.currentTarget;
    int item = child->num;
    child->setVisible(false);
    state_.pickUpMarks[item][1] = 1;
    IN_WIN_OBJ_FUN();
    state_.heldItems.insert(state_.heldItems.begin(), item);
    platform::ClipRef proxy = GME_CAL_CLIP;
    flyIn(e, item, [this, proxy] { zoomfun1(proxy); });
}

void LevelController::zoomfun1(platform::ClipRef proxy) {
    proxy.setPosition(kProxyParkedAfterFlyIn.x, kProxyParkedAfterFlyIn.y);
    EnabledFunc();
    OBJ_ARRANGE_FUN();
}

void LevelController::SM_CLIP_FUN(PointerEvent& e) {
    platform::Clip* child = e.currentTarget;
    int item = child->num;
    int copy = copyOf(*child);
    child->setVisible(false);
    platform::Clip* md = icon(item);
    if (!md || copy < 1 || copy >= int(state_.pickUpMarks[item].size())) return;
    if (md->count == 0 && state_.copiesInHand == 0) {
        md->count = 1;
        state_.copiesInHand = 1;
        state_.pickUpMarks[item][copy] = 1;
        md->setVisible(true);
        IN_WIN_OBJ_FUN();
        state_.heldItems.insert(state_.heldItems.begin(), item);
        DisabledFunc();
        GME_CAL_CLIP.setVisible(true);
        platform::ClipRef proxy = GME_CAL_CLIP;
        flyIn(e, item, [this, proxy, item] { zoomfun2(proxy, item); });
        showCopyCount(md, state_.copiesInHand);
    } else if (state_.copiesInHand >= 1) {
        // The item is held already: the copy only adds to its count.
        state_.pickUpMarks[item][copy] = 1;
        state_.copiesInHand += 1;
        md->setVisible(true);
        IN_WIN_OBJ_FUN();
        showCopyCount(md, state_.copiesInHand);
    }
}

void LevelController::zoomfun2(platform::ClipRef proxy, int item) {
    proxy.setPosition(kProxyParkedAfterFlyIn.x, kProxyParkedAfterFlyIn.y);
    EnabledFunc();
    showCopyCount(icon(item), state_.copiesInHand);
    OBJ_ARRANGE_FUN();
}

void LevelController::OBJ_ARRANGE_FUN() {
    platform::Clip* content = GME_PAN_CLIP.get();
    if (!content) return;
    for (std::size_t k = 0; k < state_.heldItems.size(); ++k) {
        int item = state_.heldItems[k];
        platform::Clip* md = icon(item);
        platform::Clip* slot = content->child("nn" + std::to_string(k));
        if (!md || !slot) continue;
        md->setPosition(slot->x(), slot->y());
        if (state_.pickUpMarks[item].size() <= 2) continue;
        // A multi-copy item shows its count while a copy is still to be used (layout 1C's
        // flags list at element 6).
        const List& row = definition_.uses[item];
        const List* flags = row.size() > 6 && row[6].isList() ? &row[6].asList() : nullptr;
        if (!flags) continue;
        for (std::size_t j = 1; j < state_.pickUpMarks[item].size() && j < flags->size(); ++j)
            if (flag(int((*flags)[j].asNumber())) == 0) {
                showCopyCount(md, state_.copiesInHand);
                break;
            }
    }
}

void LevelController::OBJECT_SPLICE_FUN(int item) {
    auto held = std::find(state_.heldItems.begin(), state_.heldItems.end(), item);
    if (held == state_.heldItems.end()) return;
    if (platform::Clip* md = icon(item)) md->setPosition(md->dx, md->dy);
    state_.heldItems.erase(held);
    OBJ_ARRANGE_FUN();
}

void LevelController::OBJECT_PROC_FUN() {
    for (int n = 1; n <= state_.itemCount; ++n) {
        const auto& marks = state_.pickUpMarks[n];
        if (marks.size() == 2 && marks[1] == 1) {
            state_.heldItems.insert(state_.heldItems.begin(), n);
            continue;
        }
        int copies = int(std::count(marks.begin() + 1, marks.end(), 1));
        platform::Clip* md = icon(n);
        if (md) md->count = copies;
        if (copies >= 1) {
            state_.heldItems.insert(state_.heldItems.begin(), n);
            showCopyCount(md, copies);
        }
    }
    OBJ_ARRANGE_FUN();
}

void LevelController::Up_Arr_FUN(PointerEvent&) {
    platform::Clip* content = GME_PAN_CLIP.get();
    if (!content || content->y() <= kLastPageY) return;
    DisabledFunc();
    services().stage.tweens().start(owner_, content, TweenProperty::Y, content->y() - kScrollStep, kScrollMs,
                                    Easing::Linear, [this] { EnabledFunc(); });
}

void LevelController::Down_Arr_FUN(PointerEvent&) {
    platform::Clip* content = GME_PAN_CLIP.get();
    if (!content || content->y() >= 0) return;
    DisabledFunc();
    services().stage.tweens().start(owner_, content, TweenProperty::Y, content->y() + kScrollStep, kScrollMs,
                                    Easing::Linear, [this] { EnabledFunc(); });
}

}  // namespace engine
