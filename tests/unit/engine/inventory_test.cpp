// The inventory panel: offers, pick-ups with their fly-in, the copy counter, arrangement,
// removal, the held-list rebuild and scrolling.
#include <gmock/gmock.h>

#include <cmath>

#include "engine/content_steps.h"
#include "engine_fixture.h"

namespace engine_test {
namespace {

using platform::Point;

// The null check turns a missing clip into a failed expectation instead of a crash. The tolerance
// allows for rounding in positions reached by a tween.
MATCHER_P2(IsAt, x, y, "") { return arg && std::abs(arg->x() - x) < 1e-6 && std::abs(arg->y() - y) < 1e-6; }

constexpr double kSlotX = 35;
// Slots are 80 apart, counted from 0: slot 0 is at 95, slot 1 at 175, slot 2 at 255.
double slotY(int k) { return 95 + 80 * k; }
// Authored rest position of icon md<n>, outside the panel's mask.
constexpr double kRestX = 200;
// Rest positions depend on the item number, not on a slot: icon 3 rests at y 150.
double restY(int item) { return 50 * item; }

class InventoryTest : public EngineFixture {
protected:
    // Zoom shot 1 offers `items` in its close-up as soon as it opens.
    void openOffering(std::vector<int> items) {
        startNewGame({{restingSpot(1, std::move(items))}, {}});
        openZoomShot(1);
    }
    platform::Clip* panel() const { return clip("PAN_MC.CONT_MC"); }
    // Pick-ups are named by item and copy, and a single item uses copy 0, so item 3 is obj3_0
    // although its mark is kept at index 1.
    platform::Clip* pickUp(int item, int copy = 0) const {
        return closeUp(1)->child("obj" + std::to_string(item) + "_" + std::to_string(copy));
    }
    void tapPickUp(int item, int copy = 0) {
        tap("Clip1.m1.m1_1.obj" + std::to_string(item) + "_" + std::to_string(copy));
    }
    // A hidden label reports "(hidden)" whatever text it still holds, so a stale number cannot
    // pass for a shown count.
    std::string countLabel(int item) const {
        platform::Clip* label = icon(item)->child("stxt");
        return label->visible() ? label->text() : "(hidden)";
    }
};

// dx and dy must hold the authored position from the start, since an icon has to find its way back
// there when its item leaves the inventory.
TEST_F(InventoryTest, LevelStartArmsEveryIconAtItsAuthoredRestPosition) {
    startNewGame();
    for (int n = 1; n <= kItems; ++n) {
        SCOPED_TRACE(n);
        platform::Clip* md = icon(n);
        EXPECT_EQ(md->num, n);
        EXPECT_EQ(md->count, 0);
        EXPECT_EQ(md->dx, kRestX);
        EXPECT_EQ(md->dy, restY(n));
        EXPECT_TRUE(md->hasHandler(platform::PointerEventType::Press, "startDrag"));
        EXPECT_EQ(countLabel(n), "(hidden)");
    }
    EXPECT_TRUE(game().state().heldItems.empty());
}

// Separates what happens at the tap from what waits for the landing. The item counts as taken and
// held at once, but its icon stays at rest for the half second in which the proxy flies.
TEST_F(InventoryTest, SinglePickUpFliesToThePanelAndTakesSlotZeroOnlyWhenItLands) {
    openOffering({3, 4});
    panel()->setY(-399);  // a later page
    Point tapped = centreOf("Clip1.m1.m1_1.obj3_0");
    // Taken just before the tap, as the zero point for the flight's progress below.
    double tappedAtMs = stage.nowMs();
    tapPickUp(3);

    EXPECT_FALSE(pickUp(3)->visible());
    EXPECT_TRUE(game().taken(3));
    EXPECT_EQ(game().state().heldItems, std::vector<int>({3}));
    // The proxy's frame number equals the item number, which is how it shows the right picture.
    EXPECT_EQ(proxy()->currentFrame(), 3);
    EXPECT_THAT(proxy(), IsAt(tapped.x, tapped.y));
    // A single item's flight leaves input open, unlike the first copy of a multi-copy item.
    EXPECT_TRUE(gateOpen());

    // 250 ms lies past the panel's 200 ms return and well inside the 500 ms flight, so both can be
    // checked at one moment.
    wait(250);
    EXPECT_EQ(panel()->y(), 0) << "the panel is back on its first page after 0.2 s";
    // Sine ease-in: the proxy stands where the curve puts it at the last frame pass.
    double progress = (double(stage.framePasses()) * 1000 / stage.frameRate() - tappedAtMs) / 500;
    // The share of the way from the tapped x to 735. With progress 0.5 it should be 1 - cos(45°),
    // about 0.29, which a linear flight would miss.
    double share = (proxy()->x() - tapped.x) / (735 - tapped.x);
    EXPECT_NEAR(share, 1 - std::cos(progress * M_PI / 2), 1e-6);
    EXPECT_THAT(icon(3), IsAt(kRestX, restY(3))) << "the icon waits for the end of the fly-in";

    // Together with the first wait this makes 520 ms, just past the end of the flight.
    wait(270);
    EXPECT_THAT(icon(3), IsAt(kSlotX, slotY(0)));
    EXPECT_THAT(proxy(), IsAt(1000, 800));

    // A new find goes to the front of the list, so item 3 moves down from slot 0 to slot 1.
    tapPickUp(4);
    wait(520);
    EXPECT_EQ(game().state().heldItems, std::vector<int>({4, 3}));
    EXPECT_THAT(icon(4), IsAt(kSlotX, slotY(0)));
    EXPECT_THAT(icon(3), IsAt(kSlotX, slotY(1)));
}

// The gate is closed by hand during the flight, so finding it open afterwards shows that the
// landing opens it.
TEST_F(InventoryTest, EndOfFlyInOpensTheInputGateEvenIfSomethingClosedIt) {
    openOffering({3});
    tapPickUp(3);
    handler([&] { game().closeInputGate(); });
    wait(520);
    EXPECT_TRUE(gateOpen());
}

TEST_F(InventoryTest, AnItemAlreadyPickedUpIsHiddenEachTimeItsContainerIsShown) {
    openOffering({3, 4});
    tapPickUp(3);
    wait(520);
    // Leaving and opening the zoom shot again runs its entry action a second time, which offers
    // both items anew. The one already taken must be hidden and must get no click handler.
    tap("DownBtn");
    openZoomShot(1);
    EXPECT_FALSE(pickUp(3)->visible());
    EXPECT_TRUE(pickUp(4)->visible());
    EXPECT_TRUE(pickUp(4)->hasHandler(platform::PointerEventType::Click, "pickUp"));
    EXPECT_FALSE(pickUp(3)->hasHandler(platform::PointerEventType::Click, "pickUp"));
}

// Takes away the first of three, so both remaining icons have to move up one slot.
TEST_F(InventoryTest, RemovalClosesTheGapAndSendsTheIconToItsRestPosition) {
    startNewGame();
    hold({5, 4, 3});
    handler([&] { game().removeItem(5); });
    EXPECT_EQ(game().state().heldItems, std::vector<int>({4, 3}));
    EXPECT_THAT(icon(5), IsAt(kRestX, restY(5)));
    EXPECT_THAT(icon(4), IsAt(kSlotX, slotY(0)));
    EXPECT_THAT(icon(3), IsAt(kSlotX, slotY(1)));

    // Removing an item that is not in the list leaves the list as it is.
    handler([&] { game().removeItem(7); });  // not held
    EXPECT_EQ(game().state().heldItems, std::vector<int>({4, 3}));
}

// The list is written directly in an order that is neither rising nor falling, so sorting by item
// number either way would show up.
TEST_F(InventoryTest, ArrangementFollowsTheHeldListNotTheItemNumbers) {
    startNewGame();
    handler([&] {
        game().state().heldItems = {7, 2, 5};
        game().inventory().arrange();
    });
    EXPECT_THAT(icon(7), IsAt(kSlotX, slotY(0)));
    EXPECT_THAT(icon(2), IsAt(kSlotX, slotY(1)));
    EXPECT_THAT(icon(5), IsAt(kSlotX, slotY(2)));
    EXPECT_THAT(icon(1), IsAt(kRestX, restY(1)));
}

// A press on one arrow with the panel at a given y, and the y it should come to rest at.
struct ScrollCase {
    const char* button;
    double from;
    double to;  // == from: the button does nothing
};

class ScrollTest : public InventoryTest, public ::testing::WithParamInterface<ScrollCase> {};

// A step is 399 and the range runs from 0 to -3192, eight steps. The panel is put at its start by
// hand, since no sequence of whole steps from 0 would reach -100.
TEST_P(ScrollTest, StepsAPageFromWhereThePanelIsWithinItsRange) {
    const ScrollCase& c = GetParam();
    startNewGame();
    panel()->setY(c.from);
    tap(std::string("PAN_MC.") + c.button);
    if (c.to == c.from) {
        EXPECT_TRUE(gateOpen());
        // Longer than a whole step takes, so a move that wrongly started would be seen.
        wait(600);
        EXPECT_EQ(panel()->y(), c.from);
        return;
    }
    EXPECT_FALSE(gateOpen());
    // Input is checked at 450 ms, still inside the move, and again at 520 ms, when it has ended.
    wait(450);
    EXPECT_FALSE(gateOpen()) << "input stays shut while the panel moves";
    wait(70);
    EXPECT_EQ(panel()->y(), c.to);
    EXPECT_TRUE(gateOpen());
}

// The step is relative: from -100 the panel goes to -499, not to the page position -399. At either
// end the arrow leading further out does nothing.
INSTANTIATE_TEST_SUITE_P(Pages, ScrollTest,
                         ::testing::Values(ScrollCase{"Up_Arr", 0, -399}, ScrollCase{"Up_Arr", -100, -499},
                                           ScrollCase{"Up_Arr", -2793, -3192}, ScrollCase{"Up_Arr", -3192, -3192},
                                           ScrollCase{"Down_Arr", -399, 0}, ScrollCase{"Down_Arr", -3192, -2793},
                                           ScrollCase{"Down_Arr", 0, 0}));

// Item 8 has three copies, all offered in zoom shot 1's close-up, which is open when each test
// begins.
class MultiCopyTest : public InventoryTest {
protected:
    void SetUp() override {
        def.copies[kCopiesItem] = 3;
        // Flags 11 to 13 record the three uses and 14 their completion. The rule is in place
        // before the game starts.
        def.uses[kCopiesItem] =
            multiCopyUse(numbers({11, 12, 13}), "mk", numbers({1, 1, 1}), texts({"a1", "a1", "a1"}), 14);
        engine::ZoomShotContent spot = restingSpot(1);
        // The entry action stops the close-up at a1 and then offers the copies on it.
        spot.closeUp[0].second = engine::steps::all(
            {engine::steps::stopOn("a1"), [](engine::ZoomContext& c) {
                 c.level.offerCopies(c.closeUp.get(), {kCopiesItem}, {{1, 2, 3}});
             }});
        startNewGame({{spot}, {}});
        openZoomShot(1);
    }
    // Copy numbers index this list directly and index 0 stays unused, so copy 2 alone reads {0, 0,
    // 1, 0}.
    const std::vector<int>& marks() { return game().state().pickUpMarks[kCopiesItem]; }
};

TEST_F(MultiCopyTest, FirstCopyFliesInBehindAClosedGateAndLaterCopiesOnlyCount) {
    Point tapped = centreOf("Clip1.m1.m1_1.obj8_2");
    // Copy 2 is tapped first on purpose: "first" means the first one found, not copy number 1.
    tapPickUp(kCopiesItem, 2);
    EXPECT_FALSE(pickUp(kCopiesItem, 2)->visible());
    EXPECT_EQ(marks(), std::vector<int>({0, 0, 1, 0}));
    EXPECT_EQ(game().state().copiesInHand, 1);
    EXPECT_EQ(icon(kCopiesItem)->count, 1);
    EXPECT_EQ(game().state().heldItems, std::vector<int>({kCopiesItem}));
    EXPECT_EQ(countLabel(kCopiesItem), "1");
    EXPECT_FALSE(gateOpen());
    EXPECT_EQ(proxy()->currentFrame(), kCopiesItem);
    EXPECT_THAT(proxy(), IsAt(tapped.x, tapped.y));
    EXPECT_TRUE(proxy()->visible());

    wait(520);
    EXPECT_TRUE(gateOpen());
    EXPECT_THAT(icon(kCopiesItem), IsAt(kSlotX, slotY(0)));
    EXPECT_THAT(proxy(), IsAt(1000, 800));

    // The item is already held, so this tap raises the count and label at once, with no second
    // list entry and no closed gate.
    tapPickUp(kCopiesItem, 1);
    EXPECT_EQ(marks(), std::vector<int>({0, 1, 1, 0}));
    EXPECT_EQ(game().state().copiesInHand, 2);
    EXPECT_EQ(countLabel(kCopiesItem), "2");
    EXPECT_EQ(game().state().heldItems, std::vector<int>({kCopiesItem}));
    EXPECT_TRUE(gateOpen());
    EXPECT_THAT(proxy(), IsAt(1000, 800)) << "no fly-in for a further copy";
}

// The marks are kept per copy, so opening the shot again hides only copy 3 and still shows the
// other two.
TEST_F(MultiCopyTest, OfferHidesCopiesAlreadyTaken) {
    tapPickUp(kCopiesItem, 3);
    wait(520);
    tap("DownBtn");
    openZoomShot(1);
    EXPECT_TRUE(pickUp(kCopiesItem, 1)->visible());
    EXPECT_TRUE(pickUp(kCopiesItem, 2)->visible());
    EXPECT_FALSE(pickUp(kCopiesItem, 3)->visible());
}

// Whether the count shows depends on the use flags. With only 11 of 11 to 13 set there are uses
// left, so arranging shows the label; with all three set it does not.
TEST_F(MultiCopyTest, ArrangementShowsTheCountWhileACopyIsStillToBeUsed) {
    handler([&] {
        game().state().copiesInHand = 2;
        game().state().heldItems = {kCopiesItem};
        game().setFlag(11);
        game().inventory().arrange();
    });
    EXPECT_EQ(countLabel(kCopiesItem), "2");

    // Hidden by hand first: the check is that arranging does not bring the label back, not that it
    // hides it.
    icon(kCopiesItem)->child("stxt")->setVisible(false);
    handler([&] {
        game().setFlag(12);
        game().setFlag(13);
        game().inventory().arrange();
    });
    EXPECT_EQ(countLabel(kCopiesItem), "(hidden)") << "every copy used";
}

// The rebuild has only the marks to go by, so it orders by falling item number, 8, 5, 2, and not
// by when things were found. For item 8 it also counts the marks: copies 1 and 3 make 2.
TEST_F(InventoryTest, HeldListRebuildTakesPickedItemsNewestNumberFirstWithCopyCounts) {
    def.copies[kCopiesItem] = 3;
    startNewGame();
    handler([&] {
        game().state().pickUpMarks[2][1] = 1;
        game().state().pickUpMarks[5][1] = 1;
        game().state().pickUpMarks[kCopiesItem] = {0, 1, 0, 1};
        game().inventory().gatherHeldItems();
    });
    EXPECT_EQ(game().state().heldItems, std::vector<int>({kCopiesItem, 5, 2}));
    EXPECT_EQ(icon(kCopiesItem)->count, 2);
    EXPECT_EQ(countLabel(kCopiesItem), "2");
    EXPECT_EQ(countLabel(5), "(hidden)");
    EXPECT_THAT(icon(kCopiesItem), IsAt(kSlotX, slotY(0)));
    EXPECT_THAT(icon(2), IsAt(kSlotX, slotY(2)));
}

}  // namespace
}  // namespace engine_test
