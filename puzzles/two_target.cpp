/*
 * Builds the two zoom shots on which one item is used, and decides at each end label whether the
 * item is finished with. Reading checks the item against the level's use table, since the use
 * flags tested here are set by those drops. The spot builder then puts an end label on a3 that
 * does its work in the order the data gives. The two spots share the item and both use flags,
 * while each has its own guard flag.
 */
#include "puzzles/two_target.h"

#include <algorithm>

#include "engine/content_steps.h"
#include "engine/level_operations.h"
#include "puzzles/puzzle_steps.h"

namespace puzzles {

using engine::ContentAction;
using engine::ZoomContext;
using Work = TwoTargetItem::Work;

// A zoom shot that is neither target gives null, which the functions below answer with no work, an
// empty action or empty content.
const TwoTargetItem::Target* TwoTargetItem::target(int zoomShot) const {
    if (first.zoomShot == zoomShot) return &first;
    if (second.zoomShot == zoomShot) return &second;
    return nullptr;
}

void twoTargetTest(engine::LevelOperations& level, const TwoTargetItem& item, int zoomShot) {
    const TwoTargetItem::Target* spot = item.target(zoomShot);
    if (!spot) return;
    // After the first drop the use flags are 1 and 0, so the icon comes back for the second use.
    // After the second they are 1 and 1, and with this spot's guard at 0 the item goes.
    if (level.flag(item.first.useFlag) == 1 && level.flag(item.second.useFlag) == 1 && level.flag(spot->guardFlag) == 0) {
        // The guard belongs to this spot alone; once it is 1, this end label does not remove the
        // item again.
        level.setFlag(spot->guardFlag);
        level.removeItem(item.item);
        return;
    }
    level.showIcon(item.item);
}

ContentAction twoTargetEndLabel(const TwoTargetItem& item, int zoomShot) {
    const TwoTargetItem::Target* spot = item.target(zoomShot);
    if (!spot) return nullptr;
    std::vector<ContentAction> work;
    for (Work w : spot->order) {
        switch (w) {
            case Work::Stop: work.push_back(engine::steps::stopOn("a3")); break;
            case Work::Test:
                // The item is copied into the action, which runs long after this call; the flags
                // are read when the label runs, not when it is built.
                work.push_back([item, zoomShot](ZoomContext& c) { twoTargetTest(c.level, item, zoomShot); });
                break;
            case Work::OpenGate: work.push_back(engine::steps::gateOpen()); break;
            // Offers take effect only where the order lists them; a target with offers but no such
            // entry adds no step here.
            case Work::Offer: work.push_back(engine::steps::offer(spot->offers)); break;
        }
    }
    return engine::steps::all(std::move(work));
}

engine::ZoomShotContent twoTargetSpot(const TwoTargetItem& item, int zoomShot) {
    const TwoTargetItem::Target* spot = item.target(zoomShot);
    if (!spot) return {};
    engine::ZoomShotContent z;
    if (item.roomLookForm == RoomLook::Form::OwnLabels) {
        // Where the level's looks are the zoom shots' own labels, a use shows on the zoom
        // shot's own a3, and its start label only closes the gate: the drop has set the flag.
        z.number = zoomShot;
        applyRoomLook(z, {RoomLook::Form::OwnLabels, {{spot->useFlag, "a3"}}, spot->offers, {}});
        // With the use flag set, a1 leads on to a3, so a spot already used opens at its end label;
        // otherwise it rests on a1.
        z.closeUp = {{"a1", engine::steps::ifFlag(spot->useFlag, "a3", engine::steps::stopOn("a1"))},
                     {"a2", engine::steps::gateClosed()},
                     {"a3", {}}};
    } else {
        z = engine::steps::dropSpot(zoomShot, spot->useFlag, spot->offers);
    }
    // Both forms get their end label here: the first left a3 empty, and the one from dropSpot() is
    // replaced so that the test runs in the spot's order.
    for (auto& [label, action] : z.closeUp)
        if (label == "a3") action = twoTargetEndLabel(item, zoomShot);
    return z;
}

}  // namespace puzzles

namespace puzzles {
namespace {

// The item's use drops it on the target's zoom shot and sets the target's use flag there.
bool dropsOn(const engine::ItemUseRule* use, const TwoTargetItem::Target& target) {
    // A repeatable use is refused even if its zoom shot and flag match.
    if (!use || use->kind != engine::ItemUseRule::Kind::ZoomShot || use->repeatable) return false;
    // Zoom shot and flag must match in the same entry: entries (4, 20) and (7, 21) do not serve a
    // target of zoom shot 4 with flag 21.
    for (const engine::UseTarget& t : use->targets)
        if (t.zoomShot == target.zoomShot && t.flag == target.useFlag) return true;
    return false;
}

TwoTargetItem::Target readTarget(const platform::DataNode& v, const PuzzleLevel& level) {
    v.object({"zoomShot", "useFlag", "guardFlag", "order", "offers"}, "a target object");
    TwoTargetItem::Target t;
    t.zoomShot = level.zoomShot(v["zoomShot"]);
    t.useFlag = level.flag(v["useFlag"]);
    t.guardFlag = level.flag(v["guardFlag"]);
    for (const platform::DataNode& w : v["order"].list(engine::level_limits::kListedNumbers, "a list of stop, test, openGate, offer")) {
        const std::string work = w.text();
        if (work == "stop") t.order.push_back(Work::Stop);
        else if (work == "test") t.order.push_back(Work::Test);
        else if (work == "openGate") t.order.push_back(Work::OpenGate);
        else if (work == "offer") t.order.push_back(Work::Offer);
        else w.fail("expected stop, test, openGate or offer");
    }
    // Without a test the item would be neither removed nor shown again; with two, the second would
    // find the guard just set and show the icon of an item just removed. The other steps may be
    // left out or repeated.
    if (std::count(t.order.begin(), t.order.end(), Work::Test) != 1) v["order"].fail("expected one test");
    if (v.has("offers")) t.offers = level.items(v["offers"]);
    return t;
}

}  // namespace

TwoTargetItem readTwoTargetItem(const platform::DataNode& v, const PuzzleLevel& level) {
    v.object({"comment", "item", "first", "second"}, "a two-target item object");
    TwoTargetItem t;
    t.level = level.level();
    t.roomLookForm = level.roomLookForm;
    t.item = level.item(v["item"]);
    t.first = readTarget(v["first"], level);
    t.second = readTarget(v["second"], level);
    // target() looks up by zoom shot and returns the first match, so a second target on the same
    // one could never be reached.
    if (t.first.zoomShot == t.second.zoomShot) v["second"]["zoomShot"].fail("the two targets are one zoom shot");
    // Each use is a drop the level's use table makes: the item's row drops it on the target's
    // zoom shot and sets the target's use flag there, or the item could never be used up.
    for (const TwoTargetItem::Target* target : {&t.first, &t.second})
        if (!dropsOn(level.tables->use(t.item), *target))
            v["item"].fail("the level's uses drop item " + std::to_string(t.item) + " on no zoom shot " +
                           std::to_string(target->zoomShot) + " setting flag " + std::to_string(target->useFlag));
    return t;
}

}  // namespace puzzles
