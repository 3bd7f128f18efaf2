/*
 * Judges whether letting go of a dragged icon counts as a use, and carries the use out. The drop
 * entry point finds the item's rule and passes it to the method for its kind, which tries the
 * rule's targets in list order through one shared loop. A target fits when its clip is open, rests
 * on the expected label and has its hit area under the drag proxy. The proxy must therefore still
 * be where the finger let go, which is why ItemDrag parks it only afterwards. The icon is
 * remembered in a member for the helpers that show, hide or count it.
 */
#include "engine/item_use.h"

namespace engine {

using Kind = ItemUseRule::Kind;

namespace {

// Close-ups, window contents and room spots share this child name; a clip without such a child
// takes no drop.
constexpr const char* kDropArea = "hitMc";

// Plays a clip on from the frame after the one it rests on.
void playOn(platform::Clip* clip) { clip->gotoAndPlay(clip->currentFrame() + 1); }

std::string subTargetName(int item) { return "s_" + std::to_string(item); }

}  // namespace

ItemUse::ItemUse(const LevelParts& parts, RoomViews& views, Inventory& inventory, InspectionWindow& window)
    : LevelComponent(parts), views_(views), inventory_(inventory), window_(window) {}

bool ItemUse::hasUse(int item) const { return definition_.use(item) != nullptr; }

// The icon is stored first because the helpers below reach it through icon_, not through a
// parameter. An icon whose clip is gone, or an item without a rule, ends the drop with nothing
// changed but icon_.
void ItemUse::drop(const platform::ClipRef& icon) {
    icon_ = icon;
    platform::Clip* md = icon_.get();
    if (!md) return;
    const int item = md->num;
    const ItemUseRule* rule = definition_.use(item);
    if (!rule) return;
    switch (rule->kind) {
        case Kind::ZoomShot: dropOnCloseUp(*rule, item); break;
        case Kind::RoomView: dropOnRoomView(*rule, item); break;
        case Kind::SeveralCopies: dropCopy(*rule, item); break;
        case Kind::SubTarget: dropOnSubTarget(*rule, item); break;
        case Kind::Placement: placeItem(*rule, item); break;
        case Kind::Window: dropInWindow(*rule, item); break;
        case Kind::ZoomShotOrWindow: dropOnCloseUpOrInWindow(*rule); break;
    }
}

void ItemUse::showIcon() { icon_.setVisible(true); }

// Stops at the first target that takes the drop, so one drop works one target at most. The number
// handed to take counts from 1, as the marker names in dropCopy need: index 0 arrives as 1.
bool ItemUse::firstTaking(const std::vector<UseTarget>& targets,
                          const std::function<bool(const UseTarget&, int)>& take) {
    for (std::size_t i = 0; i < targets.size(); ++i)
        if (take(targets[i], int(i) + 1)) return true;
    if (!targets.empty()) showIcon();
    return false;
}

// The number is the length of the rule's list, not the uses left: a rule with two targets returns
// here after its first use and its second alike. The press hid the icon, so it is made visible
// again before it is taken out.
void ItemUse::afterUse(int item, std::size_t targets) {
    if (targets != 1) return;
    showIcon();
    inventory_.removeItem(item);
}

bool ItemUse::allSet(const std::vector<UseTarget>& targets) const {
    for (const UseTarget& t : targets)
        if (state_.flag(t.flag) != 1) return false;
    return true;
}

// An empty list counts as all set, so a placement whose group is empty completes with its first
// item.
bool ItemUse::allSet(const std::vector<int>& flags) const {
    for (int f : flags)
        if (state_.flag(f) != 1) return false;
    return true;
}

// Only tests and changes nothing, so the callers can try target after target. For zoomShot 3,
// openZoomShot must be 3 and the open spot must hold a child m3_1 resting on the target's label.
platform::Clip* ItemUse::closeUpTaking(const UseTarget& target, bool testFlag) const {
    platform::Clip* spot = views_.openSpot();
    platform::Clip* proxy = inventory_.proxy();
    if (state_.openZoomShot != target.zoomShot || !spot || spot->currentFrame() != 2 || !proxy) return nullptr;
    platform::Clip* closeUp = spot->child("m" + std::to_string(target.zoomShot) + "_1");
    if (!closeUp || closeUp->currentLabel() != target.label) return nullptr;
    platform::Clip* hit = closeUp->child(kDropArea);
    // The window must be empty here and must not be in windowContentTaking, so a single drop can
    // never fit both a close-up and a window.
    if (!hit || !proxy->overlaps(*hit) || !window_.empty()) return nullptr;
    // A flag already set means this target has been used; returning null lets firstTaking go on to
    // the next one.
    if (testFlag && state_.flag(target.flag) != 0) return nullptr;
    return closeUp;
}

platform::Clip* ItemUse::windowContentTaking(const UseTarget& target, bool testFlag) const {
    platform::Clip* frame = window_.clip();
    platform::Clip* proxy = inventory_.proxy();
    // The window clip's frame number doubles as the window number: window 4 needs frame 4 and the
    // content in_4.
    if (!frame || !proxy || frame->currentFrame() != target.window) return nullptr;
    platform::Clip* content = frame->child("in_" + std::to_string(target.window));
    if (!content || content->currentLabel() != target.label) return nullptr;
    platform::Clip* hit = content->child(kDropArea);
    if (!hit || !proxy->overlaps(*hit) || window_.empty()) return nullptr;
    if (testFlag && state_.flag(target.flag) != 0) return nullptr;
    return content;
}

bool ItemUse::playCloseUp(const std::vector<UseTarget>& targets, bool testFlag) {
    return firstTaking(targets, [&](const UseTarget& t, int) {
        platform::Clip* closeUp = closeUpTaking(t, testFlag);
        if (!closeUp) return false;
        state_.setFlag(t.flag);
        // The gate is closed before the clip starts, so no input comes between; nothing in this
        // class opens it again.
        level_.closeInputGate();
        playOn(closeUp);
        return true;
    });
}

bool ItemUse::playWindowContent(const std::vector<UseTarget>& targets, bool testFlag) {
    return firstTaking(targets, [&](const UseTarget& t, int) {
        platform::Clip* content = windowContentTaking(t, testFlag);
        if (!content) return false;
        state_.setFlag(t.flag);
        level_.closeInputGate();
        playOn(content);
        return true;
    });
}

void ItemUse::dropOnCloseUp(const ItemUseRule& rule, int item) {
    // A repeatable use skips afterUse, so the item is not removed even when the rule has a single
    // target.
    if (rule.repeatable)
        playCloseUp(rule.targets, false);
    else if (playCloseUp(rule.targets, true))
        afterUse(item, rule.targets.size());
}

void ItemUse::dropInWindow(const ItemUseRule& rule, int item) {
    if (rule.repeatable)
        playWindowContent(rule.targets, false);
    else if (playWindowContent(rule.targets, true))
        afterUse(item, rule.targets.size());
}

// Either half plays on and the item stays: its content decides what becomes of it.
void ItemUse::dropOnCloseUpOrInWindow(const ItemUseRule& rule) {
    if (window_.empty())
        playCloseUp(rule.targets, true);
    else
        playWindowContent(rule.windowTargets, true);
}

// A spot of the room view itself, while no zoom shot is open.
void ItemUse::dropOnRoomView(const ItemUseRule& rule, int item) {
    platform::Clip* proxy = inventory_.proxy();
    bool used = firstTaking(rule.targets, [&](const UseTarget& t, int) {
        // View n lies on frame n + 1 of the level clip, so view 2 is looked for on frame 3.
        const int viewFrame = t.view + 1;
        if (!proxy || levelClip_.currentFrame() != viewFrame || state_.openZoomShot != 0) return false;
        platform::Clip* view = views_.viewClip(t.view);
        // The spot itself is m<N>, without the _1 that names the close-up inside it.
        platform::Clip* spot = view ? view->child("m" + std::to_string(t.zoomShot)) : nullptr;
        if (!spot || spot->currentLabel() != t.label) return false;
        platform::Clip* hit = spot->child(kDropArea);
        if (!hit || !proxy->overlaps(*hit) || !window_.empty() || state_.flag(t.flag) != 0) return false;
        state_.setFlag(t.flag);
        level_.closeInputGate();
        playOn(spot);
        return true;
    });
    if (used) afterUse(item, rule.targets.size());
}

// Each copy of a multi-copy item fills one marker of the close-up; the last plays it on.
void ItemUse::dropCopy(const ItemUseRule& rule, int item) {
    // The flag test spreads the copies out. With three targets in one close-up, the first drop
    // sets target 1's flag and shows marker 1; the second finds that flag set, falls through to
    // target 2 and shows marker 2.
    firstTaking(rule.targets, [&](const UseTarget& t, int i) {
        platform::Clip* closeUp = closeUpTaking(t, true);
        if (!closeUp) return false;
        state_.setFlag(t.flag);
        state_.copiesInHand -= 1;
        state_.copyPlaced = true;
        if (platform::Clip* marker = closeUp->child(rule.markerPrefix + std::to_string(i))) marker->setVisible(true);
        // The flag of this target was set above, so the copy that fills the last place counts
        // here.
        if (allSet(rule.targets)) {
            state_.setFlag(rule.completionFlag);
            level_.closeInputGate();
            playOn(closeUp);
            showIcon();
        }
        platform::Clip* md = icon_.get();
        // From 2 copies in hand a drop leaves 1: the counter is redrawn and copyPlaced stays true.
        // From 1 it leaves 0: copyPlaced and the icon's count are reset and the item goes.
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

// The item works its sub-target s_<item> of the close-up.
void ItemUse::dropOnSubTarget(const ItemUseRule& rule, int item) {
    const std::string subTarget = subTargetName(item);
    bool used = firstTaking(rule.targets, [&](const UseTarget& t, int) {
        platform::Clip* closeUp = closeUpTaking(t, true);
        platform::Clip* sub = closeUp ? closeUp->child(subTarget) : nullptr;
        // Two labels must match, the close-up's in closeUpTaking and the sub-target's here. Only
        // the sub-target plays on; the close-up stays on its frame.
        if (!sub || sub->currentLabel() != t.subTargetLabel) return false;
        state_.setFlag(t.flag);
        level_.closeInputGate();
        playOn(sub);
        return true;
    });
    if (used) afterUse(item, rule.targets.size());
}

// Items laid together into one close-up, each showing as its sub-target; the last of the
// group plays the close-up on, the others leave the gate open for the rest.
void ItemUse::placeItem(const ItemUseRule& rule, int item) {
    firstTaking(rule.targets, [&](const UseTarget& t, int) {
        platform::Clip* closeUp = closeUpTaking(t, true);
        if (!closeUp) return false;
        state_.setFlag(t.flag);
        if (platform::Clip* placed = closeUp->child(subTargetName(item))) placed->setVisible(true);
        // An item with one target is finished and leaves the inventory; one with several is only
        // hidden, since another target may still need it.
        if (rule.targets.size() == 1) {
            showIcon();
            inventory_.removeItem(item);
        } else {
            icon_.setVisible(false);
        }
        // The group holds other items' flags too. For flags 5 and 6, the item that sets 5 finds 6
        // clear and stops here; the one that sets 6 completes the group. The completion flag comes
        // from the target just used.
        if (allSet(rule.groupFlags)) {
            state_.setFlag(t.completionFlag);
            level_.closeInputGate();
            playOn(closeUp);
        }
        return true;
    });
}

}  // namespace engine
