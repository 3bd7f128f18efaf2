#include "engine/item_use.h"

namespace engine {

namespace {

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

bool allSet(const LevelState& state, const List& flags) {
    for (int i = 1; i <= entryCount(flags); ++i)
        if (state.flag(numberAt(flags, i)) != 1) return false;
    return true;
}

}  // namespace

ItemUse::ItemUse(const LevelParts& parts, RoomViews& views, Inventory& inventory, InspectionWindow& window)
    : LevelComponent(parts), views_(views), inventory_(inventory), window_(window) {}

bool ItemUse::hasUse(int item) const { return definition_.uses[item].size() > 1; }

void ItemUse::drop(const platform::ClipRef& icon) {
    icon_ = icon;
    platform::Clip* md = icon_.get();
    if (!md) return;
    const List& row = definition_.uses[md->num];
    if (holds(row, 1, 1)) dropOnZoomShots(row);
    else if (holds(row, 1, 2)) dropInWindows(row);
    else if (holds(row, 1, 3)) dropOnZoomShotOrWindow(row);
    else if (holds(row, 1, 4)) dropRepeatedlyOnZoomShots(row);
    else if (holds(row, 1, 5)) dropRepeatedlyInWindows(row);
}

void ItemUse::showIcon() { icon_.setVisible(true); }

bool ItemUse::walkEntries(int count, const std::function<bool(int)>& tryEntry) {
    for (int i = 1; i <= count; ++i)
        if (tryEntry(i)) return true;
    if (count > 0) showIcon();
    return false;
}

void ItemUse::afterUse(int item, int entries) {
    if (entries != 1) return;
    showIcon();
    inventory_.removeItem(item);
}

platform::Clip* ItemUse::zoomDropTarget(int zoomShot, const std::string& label, int flagNumber,
                                                bool testFlag) const {
    platform::Clip* spot = views_.openSpot();
    platform::Clip* proxy = inventory_.proxy();
    if (state_.openZoomShot != zoomShot || !spot || spot->currentFrame() != 2 || !proxy) return nullptr;
    platform::Clip* closeUp = spot->child("m" + std::to_string(zoomShot) + "_1");
    if (!closeUp || closeUp->currentLabel() != label) return nullptr;
    platform::Clip* hit = closeUp->child("hitMc");
    if (!hit || !proxy->overlaps(*hit) || !window_.empty()) return nullptr;
    if (testFlag && state_.flag(flagNumber) != 0) return nullptr;
    return closeUp;
}

platform::Clip* ItemUse::windowDropTarget(int window, const std::string& label, int flagNumber,
                                                  bool testFlag) const {
    platform::Clip* frame = window_.clip();
    platform::Clip* proxy = inventory_.proxy();
    if (!frame || !proxy || frame->currentFrame() != window) return nullptr;
    platform::Clip* content = frame->child("in_" + std::to_string(window));
    if (!content || content->currentLabel() != label) return nullptr;
    platform::Clip* hit = content->child("hitMc");
    if (!hit || !proxy->overlaps(*hit) || window_.empty()) return nullptr;
    if (testFlag && state_.flag(flagNumber) != 0) return nullptr;
    return content;
}

bool ItemUse::playZoomShotEntry(const List& row, std::size_t flagsAt, bool testFlag) {
    const List& flags = listAt(row, flagsAt);
    const List& shots = listAt(row, flagsAt + 1);
    const List& labels = listAt(row, flagsAt + 2);
    return walkEntries(entryCount(flags), [&](int i) {
        int f = numberAt(flags, i);
        platform::Clip* closeUp = zoomDropTarget(numberAt(shots, i), textAt(labels, i), f, testFlag);
        if (!closeUp) return false;
        state_.setFlag(f);
        level_.closeInputGate();
        playOn(closeUp);
        return true;
    });
}

bool ItemUse::playWindowEntry(const List& row, std::size_t flagsAt, bool testFlag) {
    const List& flags = listAt(row, flagsAt);
    const List& windows = listAt(row, flagsAt + 1);
    const List& labels = listAt(row, flagsAt + 2);
    return walkEntries(entryCount(flags), [&](int i) {
        int f = numberAt(flags, i);
        platform::Clip* content = windowDropTarget(numberAt(windows, i), textAt(labels, i), f, testFlag);
        if (!content) return false;
        state_.setFlag(f);
        level_.closeInputGate();
        playOn(content);
        return true;
    });
}

void ItemUse::dropOnZoomShots(const List& row) {
    int item = icon_.get()->num;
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
void ItemUse::roomViewDrop(const List& row, int item) {
    const List& flags = listAt(row, 5);
    const List& shots = listAt(row, 6);
    const List& labels = listAt(row, 7);
    const List& viewFrames = listAt(row, 8);
    platform::Clip* proxy = inventory_.proxy();
    bool used = walkEntries(entryCount(flags), [&](int i) {
        int viewFrame = numberAt(viewFrames, i);
        int f = numberAt(flags, i);
        if (!proxy || levelClip_.currentFrame() != viewFrame || state_.openZoomShot != 0) return false;
        platform::Clip* view = views_.viewClip(viewFrame - 1);
        platform::Clip* spot = view ? view->child("m" + std::to_string(numberAt(shots, i))) : nullptr;
        if (!spot || spot->currentLabel() != textAt(labels, i)) return false;
        platform::Clip* hit = spot->child("hitMc");
        if (!hit || !proxy->overlaps(*hit) || !window_.empty() || state_.flag(f) != 0) return false;
        state_.setFlag(f);
        level_.closeInputGate();
        playOn(spot);
        return true;
    });
    if (used) afterUse(item, entryCount(flags));
}

// Layout 1C: each copy of a multi-copy item fills one place of the close-up.
void ItemUse::multiCopyDrop(const List& row, int item) {
    const List& flags = listAt(row, 6);
    const std::string prefix = row.size() > 7 ? row[7].asText() : std::string();
    const List& shots = listAt(row, 8);
    const List& labels = listAt(row, 9);
    int completionFlag = row.size() > 10 ? int(row[10].asNumber()) : 0;
    walkEntries(entryCount(flags), [&](int i) {
        int f = numberAt(flags, i);
        platform::Clip* closeUp = zoomDropTarget(numberAt(shots, i), textAt(labels, i), f, true);
        if (!closeUp) return false;
        state_.setFlag(f);
        state_.copiesInHand -= 1;
        state_.copyPlaced = true;
        if (platform::Clip* marker = closeUp->child(prefix + std::to_string(i))) marker->setVisible(true);
        if (allSet(state_, flags)) {
            state_.setFlag(completionFlag);
            level_.closeInputGate();
            playOn(closeUp);
            showIcon();
        }
        platform::Clip* md = icon_.get();
        if (state_.copiesInHand == 0) {
            state_.copyPlaced = false;
            if (md) md->count = 0;
            inventory_.removeItem(item);
        } else {
            inventory_.showCopyCount(md, state_.copiesInHand);
        }
        return true;
    });
}

// Layout 1D: the item works a sub-target s_<item> of the close-up.
void ItemUse::subTargetDrop(const List& row, int item) {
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
        state_.setFlag(f);
        level_.closeInputGate();
        playOn(sub);
        return true;
    });
    if (used) afterUse(item, entryCount(shots));
}

// Layout 1E: items placed together into one close-up; the last of the group plays it on.
void ItemUse::placementDrop(const List& row, int item) {
    const List& flags = listAt(row, 7);
    const List& shots = listAt(row, 8);
    const List& labels = listAt(row, 9);
    const List& completionFlags = listAt(row, 10);
    const List& groupFlags = listAt(row, 11);
    walkEntries(entryCount(flags), [&](int i) {
        int f = numberAt(flags, i);
        platform::Clip* closeUp = zoomDropTarget(numberAt(shots, i), textAt(labels, i), f, true);
        if (!closeUp) return false;
        state_.setFlag(f);
        if (platform::Clip* placed = closeUp->child("s_" + std::to_string(item))) placed->setVisible(true);
        if (entryCount(flags) == 1) {
            showIcon();
            inventory_.removeItem(item);
        } else {
            icon_.setVisible(false);
        }
        if (allSet(state_, groupFlags)) {
            state_.setFlag(numberAt(completionFlags, i));
            level_.closeInputGate();
            playOn(closeUp);
        }
        return true;
    });
}

void ItemUse::dropInWindows(const List& row) {
    int item = icon_.get()->num;
    if (!holds(row, 2, 1) || !holds(row, 3, 1)) return;
    if (playWindowEntry(row, 4, true)) afterUse(item, entryCount(listAt(row, 4)));
}

void ItemUse::dropOnZoomShotOrWindow(const List& row) {
    if (!holds(row, 2, 1) || !holds(row, 3, 1)) return;
    if (window_.empty()) {
        if (holds(row, 4, 1)) playZoomShotEntry(row, 8, true);
    } else {
        playWindowEntry(row, 5, true);
    }
}

void ItemUse::dropRepeatedlyOnZoomShots(const List& row) {
    if (holds(row, 2, 1) && holds(row, 3, 1) && holds(row, 4, 1)) playZoomShotEntry(row, 5, false);
}

void ItemUse::dropRepeatedlyInWindows(const List& row) {
    if (holds(row, 2, 1) && holds(row, 3, 1)) playWindowEntry(row, 4, false);
}

}  // namespace engine
