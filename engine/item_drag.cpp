// Item drag and use: pressing an icon, the drag proxy trailing the finger, and the drop
// routines that decide from the item's use row whether a release is a use, which flag it
// sets, which clip it plays on and what becomes of the icon.
#include "engine/level_controller.h"
#include "engine/room_constants.h"
#include "platform/stage.h"

namespace engine {

using platform::PointerEvent;
using platform::PointerEventType;

namespace {

constexpr double kFollowShare = 0.8;

// A use row is read by position; lists inside it are 1-based with a placeholder.
bool holds(const List& row, std::size_t at, int value) {
    return at < row.size() && row[at].isNumber() && row[at].asNumber() == value;
}

const List& listAt(const List& row, std::size_t at) {
    static const List none;
    return at < row.size() && row[at].isList() ? row[at].asList() : none;
}

int entryCount(const List& list) { return list.empty() ? 0 : int(list.size()) - 1; }

int numberAt(const List& list, int i) { return i >= 1 && i < int(list.size()) ? int(list[i].asNumber()) : 0; }

std::string textAt(const List& list, int i) { return i >= 1 && i < int(list.size()) ? list[i].asText() : std::string(); }

// Plays a clip on from the frame after the one it rests on.
void playOn(platform::Clip* clip) { clip->gotoAndPlay(clip->currentFrame() + 1); }

bool allSet(const LevelController& level, const List& flags) {
    for (int i = 1; i <= entryCount(flags); ++i)
        if (level.flag(numberAt(flags, i)) != 1) return false;
    return true;
}

}  // namespace

void LevelController::PAN_DOWN_FUN(PointerEvent& e) {
    platform::Clip* md = e.currentTarget;
    GME_DRAG_CLIP = md;
    int item = md->num;
    if (openWindowFor(item)) return;
    if (definition_.uses[item].size() <= 1 || shell().switches().HOME_PRESSED) return;
    platform::Clip* level = GAME_LEVEL.get();
    platform::Clip* proxy = GME_CAL_CLIP.get();
    if (!level || !proxy) return;
    // A fly-in still under way shares the proxy: it ends now, the icons on their slots as
    // its end leaves them, so the proxy shows the pressed item under the finger at once.
    services().stage.tweens().finish(proxy);
    PAN_PRESSED = true;
    proxy->gotoAndStop(item);
    platform::Point pointer = services().stage.pointer();
    proxy->setPosition(pointer.x, pointer.y);
    // With more than one copy held the icon stays in its slot for the copies left.
    bool multiCopy = state_.pickUpMarks[item].size() > 2;
    if (!multiCopy || state_.copiesInHand == 1) md->setVisible(false);
    level->addFrameHandler(owner_, "PAN_ENTER_FUN", [this] { PAN_ENTER_FUN(); });
    level->addHandler(PointerEventType::Release, owner_, "PAN_UP_FUN", [this](PointerEvent& ev) { PAN_UP_FUN(ev); });
}

void LevelController::PAN_ENTER_FUN() {
    if (!PAN_PRESSED) return;
    platform::Clip* proxy = GME_CAL_CLIP.get();
    if (!proxy) return;
    platform::Point pointer = services().stage.pointer();
    double x = proxy->x() + (pointer.x - proxy->x()) * kFollowShare;
    double y = proxy->y() + (pointer.y - proxy->y()) * kFollowShare;
    proxy->setPosition(x, y);
    if (x >= platform::Stage::kWidth || x <= 0 || y >= platform::Stage::kHeight || y <= 0) {
        // Dragged out of the room: the item goes back to its slot; the release that
        // follows finds nothing under the parked proxy.
        PAN_PRESSED = false;
        proxy->gotoAndStop(1);
        proxy->setPosition(kProxyParkedAfterDrag.x, kProxyParkedAfterDrag.y);
        showDragIcon();
    }
}

void LevelController::PAN_UP_FUN(PointerEvent&) {
    PAN_PRESSED = false;
    platform::Clip* md = GME_DRAG_CLIP.get();
    if (md) {
        const List& row = definition_.uses[md->num];
        if (holds(row, 1, 1)) MC_HIT_FUN();
        else if (holds(row, 1, 2)) IW_HIT_FUN();
        else if (holds(row, 1, 3)) MC_INN_HIT_FUN();
        else if (holds(row, 1, 4)) LENCE_HIT_FUN();
        else if (holds(row, 1, 5)) LENCE_INWIND_HIT_FUN();
    }
    if (platform::Clip* proxy = GME_CAL_CLIP.get()) {
        proxy->gotoAndStop(1);
        proxy->setPosition(kProxyParkedAfterDrag.x, kProxyParkedAfterDrag.y);
    }
    if (platform::Clip* level = GAME_LEVEL.get()) {
        level->removeFrameHandler(owner_, "PAN_ENTER_FUN");
        level->removeHandler(PointerEventType::Release, owner_, "PAN_UP_FUN");
    }
}

void LevelController::endDrag() {
    if (PAN_PRESSED) {
        PAN_PRESSED = false;
        if (platform::Clip* proxy = GME_CAL_CLIP.get()) {
            proxy->gotoAndStop(1);
            proxy->setPosition(kProxyParkedAfterDrag.x, kProxyParkedAfterDrag.y);
        }
        showDragIcon();
    }
    if (platform::Clip* level = GAME_LEVEL.get()) {
        level->removeFrameHandler(owner_, "PAN_ENTER_FUN");
        level->removeHandler(PointerEventType::Release, owner_, "PAN_UP_FUN");
    }
}

void LevelController::showDragIcon() { GME_DRAG_CLIP.setVisible(true); }

bool LevelController::walkEntries(int count, const std::function<bool(int)>& tryEntry) {
    for (int i = 1; i <= count; ++i)
        if (tryEntry(i)) return true;
    if (count > 0) showDragIcon();
    return false;
}

void LevelController::afterUse(int item, int entries) {
    if (entries != 1) return;
    showDragIcon();
    OBJECT_SPLICE_FUN(item);
}

platform::Clip* LevelController::zoomDropTarget(int zoomShot, const std::string& label, int flagNumber,
                                                bool testFlag) const {
    platform::Clip* spot = GME_CLIP.get();
    platform::Clip* proxy = GME_CAL_CLIP.get();
    if (state_.openZoomShot != zoomShot || !spot || spot->currentFrame() != 2 || !proxy) return nullptr;
    platform::Clip* closeUp = spot->child("m" + std::to_string(zoomShot) + "_1");
    if (!closeUp || closeUp->currentLabel() != label) return nullptr;
    platform::Clip* hit = closeUp->child("hitMc");
    if (!hit || !proxy->overlaps(*hit) || !windowEmpty()) return nullptr;
    if (testFlag && flag(flagNumber) != 0) return nullptr;
    return closeUp;
}

platform::Clip* LevelController::windowDropTarget(int window, const std::string& label, int flagNumber,
                                                  bool testFlag) const {
    platform::Clip* frame = GME_IW_CLIP.get();
    platform::Clip* proxy = GME_CAL_CLIP.get();
    if (!frame || !proxy || frame->currentFrame() != window) return nullptr;
    platform::Clip* content = frame->child("in_" + std::to_string(window));
    if (!content || content->currentLabel() != label) return nullptr;
    platform::Clip* hit = content->child("hitMc");
    if (!hit || !proxy->overlaps(*hit) || windowEmpty()) return nullptr;
    if (testFlag && flag(flagNumber) != 0) return nullptr;
    return content;
}

bool LevelController::playZoomShotEntry(const List& row, std::size_t flagsAt, bool testFlag) {
    const List& flags = listAt(row, flagsAt);
    const List& shots = listAt(row, flagsAt + 1);
    const List& labels = listAt(row, flagsAt + 2);
    return walkEntries(entryCount(flags), [&](int i) {
        int f = numberAt(flags, i);
        platform::Clip* closeUp = zoomDropTarget(numberAt(shots, i), textAt(labels, i), f, testFlag);
        if (!closeUp) return false;
        setFlag(f);
        DisabledFunc();
        playOn(closeUp);
        return true;
    });
}

bool LevelController::playWindowEntry(const List& row, std::size_t flagsAt, bool testFlag) {
    const List& flags = listAt(row, flagsAt);
    const List& windows = listAt(row, flagsAt + 1);
    const List& labels = listAt(row, flagsAt + 2);
    return walkEntries(entryCount(flags), [&](int i) {
        int f = numberAt(flags, i);
        platform::Clip* content = windowDropTarget(numberAt(windows, i), textAt(labels, i), f, testFlag);
        if (!content) return false;
        setFlag(f);
        DisabledFunc();
        playOn(content);
        return true;
    });
}

void LevelController::MC_HIT_FUN() {
    platform::Clip* md = GME_DRAG_CLIP.get();
    if (!md) return;
    int item = md->num;
    const List& row = definition_.uses[item];
    auto selects = [&row](int a, int b, int c) { return holds(row, 2, a) && holds(row, 3, b) && holds(row, 4, c); };
    if (selects(1, 1, 1)) {
        if (playZoomShotEntry(row, 5, true)) afterUse(item, entryCount(listAt(row, 5)));
    } else if (selects(1, 1, 2)) {
        roomViewDrop(row, item);
    } else if (selects(2, 1, 1) && holds(row, 5, 1)) {
        multiCopyDrop(row, item);
    } else if (selects(1, 2, 1) && holds(row, 11, 1) && holds(row, 5, 1) && holds(row, 6, 1)) {
        subTargetDrop(row, item);
    } else if (selects(1, 2, 1) && holds(row, 12, 1) && holds(row, 5, 2) && holds(row, 6, 2)) {
        placementDrop(row, item);
    } else if (selects(1, 2, 1) && holds(row, 11, 1) && holds(row, 5, 1) && holds(row, 6, 2)) {
        subTargetDrop(row, item);
    }
}

// Layout 1B: a spot of the room view itself, while no zoom shot is open.
void LevelController::roomViewDrop(const List& row, int item) {
    const List& flags = listAt(row, 5);
    const List& shots = listAt(row, 6);
    const List& labels = listAt(row, 7);
    const List& viewFrames = listAt(row, 8);
    platform::Clip* proxy = GME_CAL_CLIP.get();
    bool used = walkEntries(entryCount(flags), [&](int i) {
        int viewFrame = numberAt(viewFrames, i);
        int f = numberAt(flags, i);
        if (!proxy || GAME_LEVEL.currentFrame() != viewFrame || state_.openZoomShot != 0) return false;
        platform::Clip* view = viewClip(viewFrame - 1);
        platform::Clip* spot = view ? view->child("m" + std::to_string(numberAt(shots, i))) : nullptr;
        if (!spot || spot->currentLabel() != textAt(labels, i)) return false;
        platform::Clip* hit = spot->child("hitMc");
        if (!hit || !proxy->overlaps(*hit) || !windowEmpty() || flag(f) != 0) return false;
        setFlag(f);
        DisabledFunc();
        playOn(spot);
        return true;
    });
    if (used) afterUse(item, entryCount(flags));
}

// Layout 1C: each copy of a multi-copy item fills one place of the close-up.
void LevelController::multiCopyDrop(const List& row, int item) {
    const List& flags = listAt(row, 6);
    const std::string prefix = row.size() > 7 ? row[7].asText() : std::string();
    const List& shots = listAt(row, 8);
    const List& labels = listAt(row, 9);
    int completionFlag = row.size() > 10 ? int(row[10].asNumber()) : 0;
    walkEntries(entryCount(flags), [&](int i) {
        int f = numberAt(flags, i);
        platform::Clip* closeUp = zoomDropTarget(numberAt(shots, i), textAt(labels, i), f, true);
        if (!closeUp) return false;
        setFlag(f);
        state_.copiesInHand -= 1;
        state_.copyPlaced = true;
        if (platform::Clip* marker = closeUp->child(prefix + std::to_string(i))) marker->setVisible(true);
        if (allSet(*this, flags)) {
            setFlag(completionFlag);
            DisabledFunc();
            playOn(closeUp);
            showDragIcon();
        }
        platform::Clip* md = GME_DRAG_CLIP.get();
        if (state_.copiesInHand == 0) {
            state_.copyPlaced = false;
            if (md) md->count = 0;
            OBJECT_SPLICE_FUN(item);
        } else {
            showCopyCount(md, state_.copiesInHand);
        }
        return true;
    });
}

// Layout 1D: the item works a sub-target s_<item> of the close-up.
void LevelController::subTargetDrop(const List& row, int item) {
    const List& flags = listAt(row, 7);
    const List& shots = listAt(row, 8);
    const List& labels = listAt(row, 9);
    const List& subLabels = listAt(row, 10);
    const std::string subTarget = "s_" + std::to_string(item);
    bool used = walkEntries(entryCount(flags), [&](int i) {
        int f = numberAt(flags, i);
        platform::Clip* closeUp = zoomDropTarget(numberAt(shots, i), textAt(labels, i), f, true);
        platform::Clip* sub = closeUp ? closeUp->child(subTarget) : nullptr;
        if (!sub || sub->currentLabel() != textAt(subLabels, i)) return false;
        setFlag(f);
        DisabledFunc();
        playOn(sub);
        return true;
    });
    if (used) afterUse(item, entryCount(shots));
}

// Layout 1E: items placed together into one close-up; the last of the group plays it on.
void LevelController::placementDrop(const List& row, int item) {
    const List& flags = listAt(row, 7);
    const List& shots = listAt(row, 8);
    const List& labels = listAt(row, 9);
    const List& completionFlags = listAt(row, 10);
    const List& groupFlags = listAt(row, 11);
    walkEntries(entryCount(flags), [&](int i) {
        int f = numberAt(flags, i);
        platform::Clip* closeUp = zoomDropTarget(numberAt(shots, i), textAt(labels, i), f, true);
        if (!closeUp) return false;
        setFlag(f);
        if (platform::Clip* placed = closeUp->child("s_" + std::to_string(item))) placed->setVisible(true);
        if (entryCount(flags) == 1) {
            showDragIcon();
            OBJECT_SPLICE_FUN(item);
        } else {
            GME_DRAG_CLIP.setVisible(false);
        }
        if (allSet(*this, groupFlags)) {
            setFlag(numberAt(completionFlags, i));
            DisabledFunc();
            playOn(closeUp);
        }
        return true;
    });
}

void LevelController::IW_HIT_FUN() {
    platform::Clip* md = GME_DRAG_CLIP.get();
    if (!md) return;
    int item = md->num;
    const List& row = definition_.uses[item];
    if (!holds(row, 2, 1) || !holds(row, 3, 1)) return;
    if (playWindowEntry(row, 4, true)) afterUse(item, entryCount(listAt(row, 4)));
}

void LevelController::MC_INN_HIT_FUN() {
    platform::Clip* md = GME_DRAG_CLIP.get();
    if (!md) return;
    const List& row = definition_.uses[md->num];
    if (!holds(row, 2, 1) || !holds(row, 3, 1)) return;
    if (windowEmpty()) {
        if (holds(row, 4, 1)) playZoomShotEntry(row, 8, true);
    } else {
        playWindowEntry(row, 5, true);
    }
}

void LevelController::LENCE_HIT_FUN() {
    platform::Clip* md = GME_DRAG_CLIP.get();
    if (!md) return;
    const List& row = definition_.uses[md->num];
    if (holds(row, 2, 1) && holds(row, 3, 1) && holds(row, 4, 1)) playZoomShotEntry(row, 5, false);
}

void LevelController::LENCE_INWIND_HIT_FUN() {
    platform::Clip* md = GME_DRAG_CLIP.get();
    if (!md) return;
    const List& row = definition_.uses[md->num];
    if (holds(row, 2, 1) && holds(row, 3, 1)) playWindowEntry(row, 4, false);
}

}  // namespace engine
