#include "engine/item_drag.h"

#include "engine/room_constants.h"
#include "platform/runtime/stage.h"

namespace engine {

using platform::PointerEvent;
using platform::PointerEventType;

namespace {

constexpr double kFollowShare = 0.8;
constexpr const char* kPressHandler = "startDrag";
constexpr const char* kFollowHandler = "followPointer";
constexpr const char* kReleaseHandler = "dropItem";

}  // namespace

ItemDrag::ItemDrag(const LevelParts& parts, Inventory& inventory, InspectionWindow& window, ItemUse& use)
    : LevelComponent(parts), inventory_(inventory), window_(window), use_(use) {}

void ItemDrag::armIcons() {
    for (int n = 1; n <= state_.itemCount; ++n) {
        platform::Clip* md = inventory_.icon(n);
        if (!md) continue;
        md->count = 0;
        md->num = n;
        if (platform::Clip* label = md->child("stxt")) label->setVisible(false);
        md->setButtonMode(true);
        md->addHandler(PointerEventType::Press, owner_, kPressHandler, [this](PointerEvent& e) { press(e); });
    }
}

void ItemDrag::disarmIcons() {
    for (int item = 1; item <= state_.itemCount; ++item) {
        platform::Clip* md = inventory_.icon(item);
        if (!md) continue;
        md->setButtonMode(false);
        md->removeHandler(PointerEventType::Press, owner_, kPressHandler);
    }
}

void ItemDrag::press(PointerEvent& e) {
    platform::Clip* md = e.currentTarget;
    pressedIcon_ = md;
    int item = md->num;
    if (window_.openFor(item)) return;
    if (!use_.hasUse(item) || shell().switches().homeConfirmOpen()) return;
    platform::Clip* level = levelClip_.get();
    platform::Clip* proxy = inventory_.proxy();
    if (!level || !proxy) return;
    // A fly-in still under way shares the proxy: it ends now, the icons on their slots as
    // its end leaves them, so the proxy shows the pressed item under the finger at once.
    services().stage.tweens().finish(proxy);
    dragging_ = true;
    proxy->gotoAndStop(item);
    platform::Point pointer = services().stage.pointer();
    proxy->setPosition(pointer.x, pointer.y);
    // With more than one copy held the icon stays in its slot for the copies left.
    bool multiCopy = state_.pickUpMarks[item].size() > 2;
    if (!multiCopy || state_.copiesInHand == 1) md->setVisible(false);
    level->addFrameHandler(owner_, kFollowHandler, [this] { follow(); });
    level->addHandler(PointerEventType::Release, owner_, kReleaseHandler, [this](PointerEvent& ev) { release(ev); });
}

void ItemDrag::follow() {
    if (!dragging_) return;
    platform::Clip* proxy = inventory_.proxy();
    if (!proxy) return;
    platform::Point pointer = services().stage.pointer();
    double x = proxy->x() + (pointer.x - proxy->x()) * kFollowShare;
    double y = proxy->y() + (pointer.y - proxy->y()) * kFollowShare;
    proxy->setPosition(x, y);
    if (x >= platform::Stage::kWidth || x <= 0 || y >= platform::Stage::kHeight || y <= 0) {
        // Dragged out of the room: the item goes back to its slot; the release that
        // follows finds nothing under the parked proxy.
        dragging_ = false;
        parkProxy();
        pressedIcon_.setVisible(true);
    }
}

void ItemDrag::release(PointerEvent&) {
    dragging_ = false;
    if (pressedIcon_) use_.drop(pressedIcon_);
    parkProxy();
    stopFollowing();
}

void ItemDrag::endDrag() {
    if (dragging_) {
        dragging_ = false;
        parkProxy();
        pressedIcon_.setVisible(true);
    }
    stopFollowing();
}

void ItemDrag::parkProxy() {
    if (platform::Clip* proxy = inventory_.proxy()) {
        proxy->gotoAndStop(1);
        proxy->setPosition(kProxyParkedAfterDrag.x, kProxyParkedAfterDrag.y);
    }
}

void ItemDrag::stopFollowing() {
    if (platform::Clip* level = levelClip_.get()) {
        level->removeFrameHandler(owner_, kFollowHandler);
        level->removeHandler(PointerEventType::Release, owner_, kReleaseHandler);
    }
}

}  // namespace engine
