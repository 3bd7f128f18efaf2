// Item drag and use: the press, the trailing proxy and its cancel at the edge, and every
// kind of item use with its successes and refusals.
#include <gmock/gmock.h>

#include <functional>

#include "engine_fixture.h"

namespace engine_test {
namespace {

using engine::List;
using platform::Point;
using platform::PointerEventType;

constexpr int kItem = 3;  // the item under test, held in slot 0

// Compares without tolerance, which suits positions that are assigned rather than reached by a
// tween. A null clip fails the match instead of crashing it.
MATCHER_P2(IsExactlyAt, x, y, "") { return arg && arg->x() == x && arg->y() == y; }

// Shared checks for the outcomes of a drop: refused, played on, item removed, or item hidden in
// its slot. Each test sets the rules in def and then calls begin().
class DragTest : public EngineFixture {
public:
    // View 1, its zoom shots and both windows resting at a1; the player holds `held`.
    void begin(std::initializer_list<int> held = {kItem}) {
        startNewGame({{restingSpot(1), restingSpot(2), restingSpot(3)}, {restingWindow(1), restingWindow(2)}});
        hold(held);
        // The baseline for expectRefused(). A test that sets a flag itself afterwards has to take
        // it again.
        flagsBefore = game().state().flags;
    }
    // Built from the open zoom shot at the time of the call: shot 1 gives Clip1.m1.m1_1.hitMc. It
    // needs an open shot in view 1, so a target wanted after closing must be read beforehand.
    Point closeUpHit() const { return centreOf("Clip1.m" + std::to_string(game().state().openZoomShot) + ".m" +
                                               std::to_string(game().state().openZoomShot) + "_1.hitMc"); }
    // The window clip's frame number is the window's number, so this works only while a window
    // shows.
    Point windowHit() const { return centreOf("IN_WIN_PAN.in_" + std::to_string(window()->currentFrame()) + ".hitMc"); }
    // Presses and releases the icon in `slot` (a window item's opens its window).
    void pressSlot(int slot) { tapAt(slotPoint(slot)); }
    // A drag parks the proxy at y 0, whereas a pick-up's flight leaves it at y 800, so this is
    // false right after a fly-in.
    bool proxyParked() const { return proxy()->currentFrame() == 1 && proxy()->x() == 1000 && proxy()->y() == 0; }
    // Looks at the release handler alone, as the sign that a press is still waiting for its
    // release.
    bool dragHandlersRegistered() const { return level()->hasHandler(PointerEventType::Release, "dropItem"); }
    bool holds(int item) const {
        const auto& held = game().state().heldItems;
        return std::find(held.begin(), held.end(), item) != held.end();
    }
    // A failed drop: no flag changed since begin(), the item back in sight in its slot.
    void expectRefused(int slot = 0) {
        // Compares the whole flag list, so a flag set for the wrong entry is caught as well as the
        // expected one.
        EXPECT_EQ(game().state().flags, flagsBefore);
        EXPECT_TRUE(icon(kItem)->visible());
        EXPECT_THAT(icon(kItem), IsExactlyAt(35, 95 + 80 * slot));
        EXPECT_TRUE(holds(kItem));
        EXPECT_TRUE(proxyParked());
        EXPECT_TRUE(gateOpen());
    }
    // A use that plays `target` on from its resting frame 1.
    void expectPlayedOn(platform::Clip* target) {
        // Guards the dereferences below. A failed ASSERT leaves only this helper, and the calling
        // test goes on.
        ASSERT_TRUE(target);
        // Meant for the moment right after the drop: the clip has stepped from 1 to 2 and no
        // further frame has passed, and input is shut while it plays.
        EXPECT_EQ(target->currentFrame(), 2);
        EXPECT_TRUE(target->isPlaying());
        EXPECT_FALSE(gateOpen());
        EXPECT_TRUE(proxyParked());
    }
    // The item has left the inventory: shown again, back at its rest position.
    void expectRemoved(int item) {
        // The rest position comes from the item number: item 3 returns to (200, 150).
        EXPECT_FALSE(holds(item));
        EXPECT_TRUE(icon(item)->visible());
        EXPECT_THAT(icon(item), IsExactlyAt(200, 50 * item));
    }
    // The item keeps further uses: hidden in its slot, still held.
    void expectHiddenInSlot(int item, int slot = 0) {
        // The slot stays occupied although its icon cannot be seen, so the items after it do not
        // move up.
        EXPECT_TRUE(holds(item));
        EXPECT_FALSE(icon(item)->visible());
        EXPECT_THAT(icon(item), IsExactlyAt(35, 95 + 80 * slot));
    }

    std::vector<int> flagsBefore;
};

// ---- press, follow, release ----

TEST_F(DragTest, PressStartsADragAndTheProxyCoversFourFifthsOfTheWayEachFrame) {
    // The rule has to be filled in for the press to start a drag at all, even though no target is
    // ever reached here.
    def.uses[kItem] = zoomShotUse(numbers({5}), numbers({1}), texts({"a1"}));
    begin();
    Point start = slotPoint(0);
    press(start);
    EXPECT_TRUE(game().itemDrag().dragging());
    EXPECT_EQ(game().itemDrag().pressedIcon().get(), icon(kItem));
    EXPECT_EQ(proxy()->currentFrame(), kItem);
    EXPECT_THAT(proxy(), IsExactlyAt(start.x, start.y));
    EXPECT_FALSE(icon(kItem)->visible());

    move({335, 195});
    frames(1);
    // Each frame covers 0.8 of what is left. After one frame 0.2 of the distance remains, after
    // two 0.2 * 0.2 = 0.04, which is the factor checked next.
    EXPECT_DOUBLE_EQ(proxy()->x(), start.x + 0.8 * (335 - start.x));
    EXPECT_DOUBLE_EQ(proxy()->y(), start.y + 0.8 * (195 - start.y));
    frames(1);
    EXPECT_NEAR(proxy()->x(), 335 + 0.04 * (start.x - 335), 1e-9);

    release({335, 195});
    EXPECT_FALSE(game().itemDrag().dragging());
    EXPECT_TRUE(proxyParked());
    EXPECT_FALSE(dragHandlersRegistered());
    // Moves on after the release to show that the follow step has ended too, not just the drag
    // flag.
    move({300, 300});
    frames(3);
    EXPECT_TRUE(proxyParked()) << "the proxy no longer follows";
    EXPECT_TRUE(icon(kItem)->visible()) << "nothing there to use it on";
}

// Each slot has one reason to refuse. Slot 0 holds an item without a use; slot 1 holds item 4,
// which has one, so there only the home confirmation can stop the drag.
TEST_F(DragTest, PressDoesNothingForAnItemWithAnEmptyRowOrWhileHomeIsOpen) {
    def.uses[4] = zoomShotUse(numbers({5}), numbers({1}), texts({"a1"}));
    begin({kItem, 4});  // kItem keeps its empty row
    auto expectNoDrag = [&](int slot) {
        SCOPED_TRACE(slot);
        press(slotPoint(slot));
        EXPECT_FALSE(game().itemDrag().dragging());
        EXPECT_FALSE(dragHandlersRegistered());
        EXPECT_THAT(proxy(), IsExactlyAt(1000, 0));
        EXPECT_TRUE(icon(game().state().heldItems[slot])->visible());
        release(slotPoint(slot));
    };
    expectNoDrag(0);
    shell.state.homeConfirmOpen = true;
    expectNoDrag(1);
}

// The icon stands for the copies left in the slot. With two in hand one remains while the other is
// dragged, so it stays in sight; with one in hand the slot is empty during the drag.
TEST_F(DragTest, AMultiCopyIconStaysInItsSlotUnlessTheLastCopyIsDragged) {
    def.copies[kItem] = 3;
    def.uses[kItem] =
        multiCopyUse(numbers({5, 6, 7}), "mk", numbers({1, 1, 1}), texts({"a1", "a1", "a1"}), 8);
    begin();
    handler([&] { game().state().copiesInHand = 2; });
    press(slotPoint(0));
    EXPECT_TRUE(game().itemDrag().dragging());
    EXPECT_TRUE(icon(kItem)->visible());
    release(slotPoint(0));

    handler([&] { game().state().copiesInHand = 1; });
    press(slotPoint(0));
    EXPECT_FALSE(icon(kItem)->visible());
    release(slotPoint(0));
}

// The parameter is the point the finger moves to, beyond one side of the room.
class DragEdgeTest : public DragTest, public ::testing::WithParamInterface<Point> {};

// The cancel and the end of the press are two steps. Reaching the edge parks the proxy and shows
// the icon again, but the release handler stays until the finger lifts, and that release must not
// count as a drop.
TEST_P(DragEdgeTest, ReachingTheEdgeOfTheRoomCancelsAndTheLaterReleaseUsesNothing) {
    def.uses[kItem] = zoomShotUse(numbers({5}), numbers({1}), texts({"a1"}));
    begin();
    openZoomShot(1);
    press(slotPoint(0));
    move(GetParam());
    // Ten frames leave 0.2 to the tenth power of the distance, so the trailing proxy has certainly
    // passed the edge by then.
    frames(10);
    EXPECT_FALSE(game().itemDrag().dragging());
    EXPECT_TRUE(proxyParked());
    EXPECT_TRUE(icon(kItem)->visible());
    EXPECT_TRUE(dragHandlersRegistered()) << "until the release";

    // Goes over a target that would accept the item, so a drag coming back to life, or a release
    // still treated as a drop, would set flag 5.
    move(closeUpHit());
    frames(5);
    EXPECT_TRUE(proxyParked());
    release(closeUpHit());
    expectRefused();
    EXPECT_FALSE(dragHandlersRegistered());
}

// One point past each side: right, left, bottom and top.
INSTANTIATE_TEST_SUITE_P(Edges, DragEdgeTest,
                         ::testing::Values(Point{900, 240}, Point{-100, 240}, Point{350, 600}, Point{350, -100}));

// The opposite of the edge cases: after 30 frames the proxy is practically at the finger, just
// short of the corner, and the drag still lives.
TEST_F(DragTest, AProxyThatApproachesButStaysInsideTheAreaKeepsTheDrag) {
    def.uses[kItem] = zoomShotUse(numbers({5}), numbers({1}), texts({"a1"}));
    begin();
    press(slotPoint(0));
    move({799.9, 479.9});
    frames(30);
    EXPECT_TRUE(game().itemDrag().dragging());
    release({799.9, 479.9});
}

// The finger is over the target in all three drags. After 0 frames the proxy is still at the slot
// and after 1 it has covered 80 percent, both too far off; after 2 it has covered 96 percent and
// the drop counts. A refused drag puts everything back, so the same item can be used again.
TEST_F(DragTest, TheDropIsTestedWhereTheTrailingProxyIsNotUnderTheFinger) {
    def.uses[kItem] = zoomShotUse(numbers({5}), numbers({1}), texts({"a1"}));
    begin();
    openZoomShot(1);
    for (int followFrames : {0, 1}) {
        SCOPED_TRACE(followFrames);
        drag(0, closeUpHit(), followFrames);
        expectRefused();
    }
    drag(0, closeUpHit(), 2);
    EXPECT_EQ(game().flag(5), 1);
}

// ---- zoom-shot use ----

TEST_F(DragTest, ZoomShotDropOfASingleUseItemPlaysTheCloseUpAndRemovesTheItem) {
    def.uses[kItem] = zoomShotUse(numbers({5}), numbers({1}), texts({"a1"}));
    // The item is in slot 1 behind item 4, which must keep slot 0 when the item leaves.
    begin({4, kItem});
    openZoomShot(1);
    drag(1, closeUpHit());
    EXPECT_EQ(game().flag(5), 1);
    expectPlayedOn(closeUp(1));
    expectRemoved(kItem);
    EXPECT_THAT(icon(4), IsExactlyAt(35, 95));
    // One frame takes the close-up to a3, where the resting content's end label stops it and lets
    // input in again.
    frames(1);
    EXPECT_EQ(closeUp(1)->currentLabel(), "a3");
    EXPECT_TRUE(gateOpen()) << "the close-up's end label opens input again";
}

// A rule and a step that spoils the drop. For some cases the rule itself does not fit and the step
// does nothing.
struct Refusal {
    const char* name;
    engine::ItemUseRule row;
    std::function<void(DragTest&)> prepare;
};

// Prints the case's name, since the rule and the function object have no readable form.
void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

class ZoomDropRefusal : public DragTest, public ::testing::WithParamInterface<Refusal> {};

// Runs a drop that would work but for one thing, then checks flags, icon, proxy and gate through
// expectRefused(), and the close-up's frame.
TEST_P(ZoomDropRefusal, LeavesEverythingAsItWas) {
    def.uses[kItem] = GetParam().row;
    begin({kItem, kWindowItem1});
    openZoomShot(1);
    // Read before the preparation, which may close the zoom shot or move the drop area. The item
    // is thus dropped at the place where it would have been accepted.
    Point target = centreOf("Clip1.m1.m1_1.hitMc");
    GetParam().prepare(*this);
    drag(0, target);
    expectRefused();
    // The close-up may be gone when the case has closed its zoom shot, so its frame is checked
    // only if it is there.
    if (platform::Clip* up = closeUp(1)) {
        EXPECT_EQ(up->currentFrame(), 1);
    }
}

// This rule fits the opened zoom shot: flag 5, shot 1, label a1. In the cases that use it, the
// preparation is therefore the only cause of the refusal.
const engine::ItemUseRule kOnZoomShot1 = zoomShotUse(numbers({5}), numbers({1}), texts({"a1"}));

// The last case holds two halves: the window half names window 2, while window 1 is showing, and
// the zoom half fits the open shot. It must still be refused, because the zoom half counts only
// while no window shows.
INSTANTIATE_TEST_SUITE_P(
    ZoomShotUse, ZoomDropRefusal,
    ::testing::Values(
        Refusal{"WrongLabel", zoomShotUse(numbers({5}), numbers({1}), texts({"a2"})), [](DragTest&) {}},
        Refusal{"OtherZoomShotOpen", zoomShotUse(numbers({5}), numbers({2}), texts({"a1"})), [](DragTest&) {}},
        Refusal{"NoZoomShotOpen", kOnZoomShot1, [](DragTest& t) { t.tap("DownBtn"); }},
        Refusal{"WindowShown", kOnZoomShot1, [](DragTest& t) { t.tapAt(t.slotPoint(1)); }},
        Refusal{"NoOverlap", kOnZoomShot1,
                [](DragTest& t) { t.clip("Clip1.m1.m1_1.hitMc")->setPosition(0, 0); }},
        Refusal{"FlagAlreadySet", kOnZoomShot1,
                [](DragTest& t) {
                    t.game().setFlag(5);
                    // The flag set here is part of the starting point; without a new baseline
                    // expectRefused() would report it as a change made by the drop.
                    t.flagsBefore = t.game().state().flags;
                }},
        Refusal{"RepeatableUseWrongLabel", repeatableZoomUse(numbers({5}), numbers({1}), texts({"a3"})),
                [](DragTest&) {}},
        Refusal{"ZoomOrWindowUseWithWindowShown",
                zoomOrWindowUse(numbers({6}), numbers({2}), texts({"a1"}), numbers({5}), numbers({1}),
                                texts({"a1"})),
                [](DragTest& t) { t.tapAt(t.slotPoint(1)); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DragTest, TheFirstEntryThatFitsIsUsedAndAnItemWithFurtherUsesStaysHidden) {
    // The entries are tried in order. The first wants label a2 and is passed over, the second fits
    // shot 1 at a1 and sets flag 6, and the third waits for shot 2. With several entries the item
    // is hidden after a use, not removed.
    def.uses[kItem] = zoomShotUse(numbers({5, 6, 7}), numbers({1, 1, 2}), texts({"a2", "a1", "a1"}));
    begin();
    openZoomShot(1);
    drag(0, closeUpHit());
    EXPECT_EQ(game().flag(5), 0);
    EXPECT_EQ(game().flag(6), 1);
    expectPlayedOn(closeUp(1));
    expectHiddenInSlot(kItem);

    // Content shows the icon again; its use on zoom shot 2 leaves it hidden once more.
    frames(1);
    icon(kItem)->setVisible(true);
    tap("DownBtn");
    openZoomShot(2);
    drag(0, closeUpHit());
    EXPECT_EQ(game().flag(7), 1);
    expectPlayedOn(closeUp(2));
    expectHiddenInSlot(kItem);
}

// ---- room-view use ----

class RoomViewDropTest : public DragTest {
protected:
    void SetUp() override {
        // Flag 5, zoom shot 2, label a1, room view 1. The target is the zoom shot's own clip as
        // seen in the room, without opening it.
        def.uses[kItem] = roomViewUse(numbers({5}), numbers({2}), texts({"a1"}), numbers({1}));
        // Zoom shot 2 has no content bound, so nothing stops it once it plays.
        startNewGame({{restingSpot(1)}, {restingWindow(1)}});
        hold({kItem, kWindowItem1});
        flagsBefore = game().state().flags;
        spot = clip("Clip1.m2");
        // Kept as a fixed point, so the tests can drop at the same place after opening a shot,
        // showing a window or turning away.
        target = centreOf("Clip1.m2.hitMc");
    }
    platform::Clip* spot = nullptr;
    Point target;
};

TEST_F(RoomViewDropTest, PlaysTheZoomShotItselfInTheRoomView) {
    drag(0, target);
    EXPECT_EQ(game().flag(5), 1);
    expectPlayedOn(spot);
    expectRemoved(kItem);
}

// Two obstacles are tried in turn. The zoom shot is closed again before the window opens, so each
// refusal has one cause.
TEST_F(RoomViewDropTest, RefusedWhileAZoomShotIsOpenOrTheWindowShows) {
    openZoomShot(1);
    drag(0, target);
    expectRefused();
    tap("DownBtn");

    pressSlot(1);
    drag(0, target);
    expectRefused();
    EXPECT_EQ(spot->currentFrame(), 1);
}

// The baseline is taken anew after each change to flag 5. Clearing the flag before the turn leaves
// the other view as the only reason for the second refusal.
TEST_F(RoomViewDropTest, RefusedWithTheFlagSetOrInAnotherView) {
    handler([&] { game().setFlag(5); });
    flagsBefore = game().state().flags;
    drag(0, target);
    expectRefused();
    EXPECT_EQ(spot->currentFrame(), 1);

    handler([&] { game().state().flags[5] = 0; });
    flagsBefore = game().state().flags;
    tap("RightBtn");
    drag(0, target);
    expectRefused();
}

TEST_F(RoomViewDropTest, RefusedWhenTheZoomShotShowsAnotherLabel) {
    // Replaces the rule from SetUp while the game is running. All but the label matches the drop
    // that succeeds, so the label alone decides.
    def.uses[kItem] = roomViewUse(numbers({5}), numbers({2}), texts({"a2"}), numbers({1}));
    drag(0, target);
    expectRefused();
    EXPECT_EQ(spot->currentFrame(), 1);
}

// ---- several copies ----

TEST_F(DragTest, MultiCopyDropsFillTheCloseUpOneCopyAtATimeAndTheLastPlaysIt) {
    // Flags 5 to 7 stand for the three places and 8 for their completion. Each drop fills the next
    // free place, and only the one that leaves none free plays the close-up.
    def.copies[kItem] = 3;
    def.uses[kItem] =
        multiCopyUse(numbers({5, 6, 7}), "mk", numbers({1, 1, 1}), texts({"a1", "a1", "a1"}), 8);
    begin();
    handler([&] {
        // The marks and the number in hand are two separate records, so both are set to say that
        // three copies were found; index 0 of the marks is unused.
        game().state().pickUpMarks[kItem] = {0, 1, 1, 1};
        game().state().copiesInHand = 3;
    });
    openZoomShot(1);
    platform::Clip* up = closeUp(1);
    auto label = [&] {
        platform::Clip* stxt = icon(kItem)->child("stxt");
        return stxt->visible() ? stxt->text() : std::string("(hidden)");
    };

    // Copy 1 sets flag 5, shows mk1 and leaves 2 in hand; copy 2 sets flag 6, shows mk2 and leaves
    // 1. The close-up rests and input stays open, so the next drag can begin at once.
    for (int copy = 1; copy <= 2; ++copy) {
        SCOPED_TRACE(copy);
        drag(0, closeUpHit());
        EXPECT_EQ(game().flag(4 + copy), 1);
        EXPECT_EQ(game().state().copiesInHand, 3 - copy);
        EXPECT_TRUE(game().state().copyPlaced);
        EXPECT_TRUE(up->child("mk" + std::to_string(copy))->visible());
        EXPECT_FALSE(up->child("mk3")->visible());
        EXPECT_EQ(label(), std::to_string(3 - copy));
        EXPECT_EQ(up->currentFrame(), 1) << "places left to fill";
        EXPECT_TRUE(gateOpen());
        EXPECT_TRUE(icon(kItem)->visible());
        EXPECT_TRUE(holds(kItem));
    }

    // The last copy undoes the interim state as well: copyPlaced is cleared, the icon's count is 0
    // and the item leaves the inventory.
    drag(0, closeUpHit());
    EXPECT_EQ(game().flag(7), 1);
    EXPECT_EQ(game().flag(8), 1) << "completion flag";
    expectPlayedOn(up);
    EXPECT_EQ(game().state().copiesInHand, 0);
    EXPECT_FALSE(game().state().copyPlaced);
    EXPECT_EQ(icon(kItem)->count, 0);
    expectRemoved(kItem);
}

// ---- sub-target use ----

TEST_F(DragTest, SubTargetDropPlaysTheItemsSubTargetWhenItShowsTheTargetsLabel) {
    // Both entries accept the close-up's a1, so the sub-target's own label decides. It stands at
    // a1, which rules out the first entry, asking for a2, and lets the second set flag 6.
    def.uses[kItem] = subTargetUse(numbers({5, 6}), numbers({1, 1}), texts({"a1", "a1"}), texts({"a2", "a1"}));
    begin();
    openZoomShot(1);
    // The sub-target is found by the dragged item's number, here s_3.
    platform::Clip* sub = closeUp(1)->child("s_" + std::to_string(kItem));
    drag(0, closeUpHit());
    EXPECT_EQ(game().flag(5), 0) << "the sub-target is not at a2";
    EXPECT_EQ(game().flag(6), 1);
    expectPlayedOn(sub);
    EXPECT_EQ(closeUp(1)->currentFrame(), 1) << "only the sub-target plays";
    expectHiddenInSlot(kItem);
}

// With a single entry there is no later use to keep the item for, so it is removed instead of
// hidden.
TEST_F(DragTest, SubTargetDropOfASingleUseItemRemovesIt) {
    def.uses[kItem] = subTargetUse(numbers({5}), numbers({1}), texts({"a1"}), texts({"a1"}));
    begin();
    openZoomShot(1);
    drag(0, closeUpHit());
    EXPECT_EQ(game().flag(5), 1);
    expectRemoved(kItem);
}

// ---- placement ----

TEST_F(DragTest, PlacementWaitsForTheWholeGroupThenPlaysTheCloseUp) {
    // Items 3 and 4 share the group {5, 6} and the completion flag 9. Each drop sets its own flag;
    // 9 follows once both are set, whichever item comes last.
    def.uses[kItem] =
        placementUse(numbers({5}), numbers({1}), texts({"a1"}), numbers({9}), numbers({5, 6}));
    def.uses[4] = placementUse(numbers({6}), numbers({1}), texts({"a1"}), numbers({9}), numbers({5, 6}));
    begin({kItem, 4});
    openZoomShot(1);
    platform::Clip* up = closeUp(1);

    drag(0, closeUpHit());
    EXPECT_EQ(game().flag(5), 1);
    EXPECT_TRUE(up->child("s_3")->visible());
    EXPECT_FALSE(up->child("s_4")->visible());
    EXPECT_EQ(game().flag(9), 0);
    EXPECT_EQ(up->currentFrame(), 1);
    EXPECT_TRUE(gateOpen()) << "the close-up waits for the rest of the group";
    expectRemoved(kItem);

    drag(0, closeUpHit());  // item 4 has moved up to slot 0
    EXPECT_EQ(game().flag(6), 1);
    EXPECT_TRUE(up->child("s_4")->visible());
    EXPECT_EQ(game().flag(9), 1);
    expectPlayedOn(up);
    expectRemoved(4);
}

// The group {5, 7} still lacks flag 7, so completion flag 9 stays clear. The second entry, for
// shot 2, keeps the item held with its icon hidden.
TEST_F(DragTest, PlacementOfAnItemWithTwoEntriesHidesItsIcon) {
    def.uses[kItem] = placementUse(numbers({5, 6}), numbers({1, 2}), texts({"a1", "a1"}),
                                              numbers({9, 10}), numbers({5, 7}));
    begin();
    openZoomShot(1);
    drag(0, closeUpHit());
    EXPECT_EQ(game().flag(5), 1);
    EXPECT_EQ(game().flag(9), 0);
    expectHiddenInSlot(kItem);
}

// ---- window uses ----

TEST_F(DragTest, WindowDropPlaysTheWindowContentAndRemovesASingleUseItem) {
    // Slot 1 holds the window item, whose press shows window 1; the drop is then tested against
    // the content clip in the window. No zoom shot needs to be open.
    def.uses[kItem] = windowUse(numbers({5}), numbers({1}), texts({"a1"}));
    begin({kItem, kWindowItem1});
    pressSlot(1);
    platform::Clip* content = clip("IN_WIN_PAN.in_1");
    drag(0, windowHit());
    EXPECT_EQ(game().flag(5), 1);
    expectPlayedOn(content);
    expectRemoved(kItem);
}

class WindowDropRefusal : public DragTest, public ::testing::WithParamInterface<Refusal> {};

// The counterpart of the zoom-shot refusals, with window 1 opened before the case is prepared.
TEST_P(WindowDropRefusal, LeavesEverythingAsItWas) {
    def.uses[kItem] = GetParam().row;
    begin({kItem, kWindowItem1});
    pressSlot(1);
    // Read while the window still shows, because a case may close it or move its drop area.
    Point target = centreOf("IN_WIN_PAN.in_1.hitMc");
    GetParam().prepare(*this);
    drag(0, target);
    expectRefused();
}

// Fits window 1 as opened by the test, so a case using it fails only through its preparation.
const engine::ItemUseRule kOnWindow1 = windowUse(numbers({5}), numbers({1}), texts({"a1"}));

INSTANTIATE_TEST_SUITE_P(
    WindowUse, WindowDropRefusal,
    ::testing::Values(
        Refusal{"WrongLabel", windowUse(numbers({5}), numbers({1}), texts({"a2"})), [](DragTest&) {}},
        Refusal{"OtherWindowShown", windowUse(numbers({5}), numbers({2}), texts({"a1"})), [](DragTest&) {}},
        Refusal{"WindowEmpty", kOnWindow1, [](DragTest& t) { t.tap("CloseBtn"); }},
        Refusal{"NoOverlap", kOnWindow1, [](DragTest& t) { t.clip("IN_WIN_PAN.in_1.hitMc")->setPosition(0, 0); }},
        Refusal{"FlagAlreadySet", kOnWindow1,
                [](DragTest& t) {
                    t.game().setFlag(5);
                    // Takes the baseline again so that the flag set above is not counted as the
                    // drop's doing.
                    t.flagsBefore = t.game().state().flags;
                }},
        Refusal{"RepeatableUseWindowEmpty", repeatableWindowUse(numbers({5}), numbers({1}), texts({"a1"})),
                [](DragTest& t) { t.tap("CloseBtn"); }}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- zoom-shot-or-window use ----

TEST_F(DragTest, ZoomShotOrWindowUseTakesTheHalfThatFitsTheWindowAndNeverRemovesTheItem) {
    // The first three lists are the window half with flag 5, the last three the zoom half with
    // flag 6. With no window showing the zoom half applies; with window 1 showing the window half
    // does, even though the zoom shot was left open. The item is hidden, not removed, after both.
    def.uses[kItem] =
        zoomOrWindowUse(numbers({5}), numbers({1}), texts({"a1"}), numbers({6}), numbers({1}), texts({"a1"}));
    begin({kItem, kWindowItem1});
    openZoomShot(1);
    drag(0, closeUpHit());
    EXPECT_EQ(game().flag(6), 1);
    EXPECT_EQ(game().flag(5), 0);
    expectPlayedOn(closeUp(1));
    expectHiddenInSlot(kItem);

    frames(1);  // the close-up's end label opens input
    icon(kItem)->setVisible(true);
    pressSlot(1);
    drag(0, windowHit());
    EXPECT_EQ(game().flag(5), 1);
    expectPlayedOn(clip("IN_WIN_PAN.in_1"));
    expectHiddenInSlot(kItem);
}

// ---- repeatable uses ----

TEST_F(DragTest, RepeatableUsesSucceedAgainWithTheirFlagSet) {
    // With the flag already set from round 1, the same drop has to work again in round 2, where a
    // plain zoom-shot or window use would be refused.
    def.uses[kItem] = repeatableZoomUse(numbers({5}), numbers({1}), texts({"a1"}));
    def.uses[4] = repeatableWindowUse(numbers({6}), numbers({1}), texts({"a1"}));
    begin({kItem, 4, kWindowItem1});
    openZoomShot(1);
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        drag(0, closeUpHit());
        EXPECT_EQ(game().flag(5), 1);
        expectPlayedOn(closeUp(1));
        expectHiddenInSlot(kItem);
        // Undoes what the drop left behind: a frame brings the end label that opens input, the
        // clip goes back to a1 so that its label fits again, and the icon is shown for the next
        // press.
        frames(1);
        handler([&] { closeUp(1)->gotoAndStop("a1"); });
        icon(kItem)->setVisible(true);
    }
    tap("DownBtn");
    pressSlot(2);
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        // Item 4 sits in slot 1 and stays there, because the first item is still held in slot 0.
        drag(1, windowHit());
        EXPECT_EQ(game().flag(6), 1);
        expectPlayedOn(clip("IN_WIN_PAN.in_1"));
        expectHiddenInSlot(4, 1);
        frames(1);
        handler([&] { clip("IN_WIN_PAN.in_1")->gotoAndStop("a1"); });
        icon(4)->setVisible(true);
    }
}

}  // namespace
}  // namespace engine_test
