// The inspection window: opening by a window item's press, the close button, the binding
// of window content and the window pick-up rule.
#include <gmock/gmock.h>

#include "engine/content_steps.h"
#include "engine_fixture.h"

namespace engine_test {
namespace {

using engine::Value;
using engine::WindowRule;
using platform::PointerEventType;

class WindowTest : public EngineFixture {
public:
    // Zoom shot 1 offers item 3 in its close-up, so a test can make the same find outside a
    // window. The held items are given only once the game has started.
    void begin(std::vector<engine::WindowContent> windows, std::initializer_list<int> held) {
        startNewGame({{restingSpot(1, {3})}, std::move(windows)});
        hold(held);
    }
    void pressSlot(int slot) { tapAt(slotPoint(slot)); }
    platform::Clip* closeButton() const { return clip("CloseBtn"); }
    // Looks the item up in the held list itself, independent of where its icon stands.
    bool holds(int item) const {
        const auto& held = game().state().heldItems;
        return std::find(held.begin(), held.end(), item) != held.end();
    }
};

// Window content that records each time its entry action runs.
engine::WindowContent countingWindow(int window, int* entries) {
    // The action keeps a plain pointer to the caller's counter, so the counter has to outlive the
    // game's use of this content. It stops the clip at a1, as resting content does, and then
    // counts.
    return {window, {{"a1", [entries](engine::ZoomContext& c) {
                          c.closeUp.gotoAndStop("a1");
                          ++*entries;
                      }}}};
}

// Uses a press without its release for the checks, which shows that the window opens on the press
// itself and that no drag has begun by then.
TEST_F(WindowTest, AWindowItemsPressOpensItsWindowAndNothingIsDragged) {
    int entries = 0;
    begin({countingWindow(1, &entries)}, {kWindowItem1});
    EXPECT_EQ(window()->currentLabel(), "empty");
    EXPECT_FALSE(closeButton()->visible());

    press(slotPoint(0));
    EXPECT_EQ(window()->currentFrame(), 1);
    EXPECT_FALSE(window()->isPlaying());
    EXPECT_TRUE(closeButton()->visible());
    EXPECT_EQ(game().inspectionWindow().openedWindow(), 1);
    EXPECT_TRUE(game().inspectionWindow().openedByPress());
    EXPECT_EQ(entries, 1) << "the window's content is bound and enters once";
    EXPECT_FALSE(game().itemDrag().dragging());
    EXPECT_FALSE(level()->hasHandler(PointerEventType::Release, "dropItem"));
    EXPECT_TRUE(icon(kWindowItem1)->visible());
    // An x of 1000 is the proxy's parked place; a drag would have brought it to the pressed slot.
    EXPECT_EQ(proxy()->x(), 1000);
    release(slotPoint(0));
}

// Two window items are held, and the one in slot 1 is pressed first, so window 2 is the one
// showing when the other item is tried.
TEST_F(WindowTest, WhileAWindowShowsOnlyItsOwnItemCountsAndClosingEmptiesIt) {
    begin({restingWindow(1), restingWindow(2)}, {kWindowItem1, kWindowItem2});
    pressSlot(1);
    EXPECT_EQ(window()->currentFrame(), 2);

    // The two records part here: the window clip stays on frame 2, but openedWindow() falls back
    // to 0 and openedByPress() to false, because the last press opened nothing.
    pressSlot(0);
    EXPECT_EQ(window()->currentFrame(), 2) << "another window item changes nothing";
    EXPECT_EQ(game().inspectionWindow().openedWindow(), 0);
    EXPECT_FALSE(game().inspectionWindow().openedByPress());

    tap("CloseBtn");
    EXPECT_EQ(window()->currentLabel(), "empty");
    EXPECT_FALSE(closeButton()->visible());
    EXPECT_EQ(game().inspectionWindow().openedWindow(), 0);

    // With the window emptied, the item that was refused a moment ago opens its own window.
    pressSlot(0);
    EXPECT_EQ(window()->currentFrame(), 1);
    EXPECT_EQ(game().inspectionWindow().openedWindow(), 1);
}

// A room turn hides the close button and leaves the window clip on its frame. Pressing the same
// item then restores the button only; the counter staying at 1 shows that the entry action did not
// run again.
TEST_F(WindowTest, TheWindowOutlastsARoomTurnAndItsItemBringsBackTheCloseButton) {
    int entries = 0;
    begin({countingWindow(1, &entries)}, {kWindowItem1});
    pressSlot(0);
    tap("RightBtn");
    EXPECT_EQ(level()->currentLabel(), "a2");
    EXPECT_EQ(window()->currentFrame(), 1);
    EXPECT_FALSE(closeButton()->visible());

    pressSlot(0);
    EXPECT_TRUE(closeButton()->visible());
    EXPECT_EQ(window()->currentFrame(), 1);
    EXPECT_EQ(entries, 1) << "the window shown is not entered again";
}

// The flag is raised after the start, so the press meets an otherwise normal game and only the
// confirmation can hold it back.
TEST_F(WindowTest, NothingOpensWhileTheHomeConfirmationShows) {
    begin({restingWindow(1)}, {kWindowItem1});
    shell.state.homeConfirmOpen = true;
    pressSlot(0);
    EXPECT_EQ(window()->currentLabel(), "empty");
    EXPECT_FALSE(closeButton()->visible());
    EXPECT_EQ(game().inspectionWindow().openedWindow(), 0);
}

TEST_F(WindowTest, ContentFollowsTheCloseUpPatternAndItsLastFindTakesTheWindowItemAway) {
    using namespace engine::steps;
    // Flag 6 decides how the window enters. While it is clear, a1 stops the clip and arms W1_HOT
    // to play from a2; once set, entry goes to a3, where item 3 is offered. Passing a2 sets the
    // flag, so the animation plays out once.
    engine::WindowContent inside{1,
                                 {{"a1", ifFlag(6, "a3", all({stopOn("a1"), armHotspot("W1_HOT", playFrom("a2"))}))},
                                  {"a2", startLabel(6)},
                                  {"a3", endLabel("a3", {3})}}};
    // The rule's two lists run in parallel: kind 0 at the first position makes the first value, 3,
    // a plain item number.
    def.windowPickUps[1] = WindowRule{{0}, {Value(3)}};
    begin({inside}, {kWindowItem1});
    pressSlot(0);
    tap("IN_WIN_PAN.in_1.clickmc");
    // The flag is set as soon as playing starts, before the animation has ended; the input gate
    // opens a frame later, at the end label.
    EXPECT_EQ(game().flag(6), 1);
    EXPECT_FALSE(gateOpen());
    frames(1);
    EXPECT_EQ(clip("IN_WIN_PAN.in_1")->currentLabel(), "a3");
    EXPECT_TRUE(gateOpen());

    // Shown again, the window enters its finished state and offers the find once more.
    tap("CloseBtn");
    pressSlot(0);
    EXPECT_EQ(clip("IN_WIN_PAN.in_1")->currentLabel(), "a3");

    tap("IN_WIN_PAN.in_1.obj3_0");
    // Item 3 was the rule's only entry, so this one find satisfies it and window item 1 goes back
    // to its rest position, x 200.
    EXPECT_TRUE(game().taken(3));
    EXPECT_FALSE(holds(kWindowItem1));
    EXPECT_EQ(game().state().heldItems, std::vector<int>({3}));
    EXPECT_EQ(icon(kWindowItem1)->x(), 200);
    EXPECT_EQ(window()->currentFrame(), 1) << "the window stays open";
    EXPECT_TRUE(closeButton()->visible());
}

// The rule is met here too, but the find is made in zoom shot 1's close-up with no window showing,
// so the window item stays, pushed to slot 1 by the new find.
TEST_F(WindowTest, TheSameFindWhileTheWindowIsEmptyKeepsTheWindowItem) {
    def.windowPickUps[1] = WindowRule{{0}, {Value(3)}};
    begin({restingWindow(1)}, {kWindowItem1});
    openZoomShot(1);
    tap("Clip1.m1.m1_1.obj3_0");
    EXPECT_TRUE(game().taken(3));
    EXPECT_EQ(game().state().heldItems, std::vector<int>({3, kWindowItem1}));
}

TEST_F(WindowTest, CopiesFoundInsideCountForTheRuleWhetherOrNotTheyFlyIn) {
    def.copies[kCopiesItem] = 3;
    // Kind 2 marks an entry for a single copy, written as item and copy number: "8_2" is copy 2 of
    // item 8. Both copies must be found.
    def.windowPickUps[1] = WindowRule{{2, 2}, {Value("8_1"), Value("8_2")}};
    engine::WindowContent inside = restingWindow(1);
    // Replaces the resting content's entry action with one that also offers copies 1 and 2. It
    // still stops the clip at a1 first.
    inside.labels[0].second = [](engine::ZoomContext& c) {
        c.closeUp.gotoAndStop("a1");
        c.level.offerCopies(c.closeUp.get(), {kCopiesItem}, {{1, 2}});
    };
    begin({inside}, {kWindowItem1});
    pressSlot(0);
    tap("IN_WIN_PAN.in_1.obj8_1");  // the first copy flies in
    EXPECT_TRUE(holds(kWindowItem1));
    // Waits out the first copy's half-second flight, during which the input gate is shut and a
    // second tap would not get through.
    wait(520);
    tap("IN_WIN_PAN.in_1.obj8_2");  // a further copy only counts
    EXPECT_FALSE(holds(kWindowItem1));
    EXPECT_EQ(game().state().heldItems, std::vector<int>({kCopiesItem}));
}

// A rule, the marks present when it is checked, and whether the window item should go.
struct RuleCase {
    const char* name;
    WindowRule rule;
    std::vector<std::pair<int, int>> taken;  // item, copy
    bool removesWindowItem;
};

// WindowTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class WindowRuleTest : public WindowTest, public ::testing::WithParamInterface<RuleCase> {};

// Writes the marks straight into the state and calls the check itself, so the result depends on
// the rule alone and not on a pick-up or its flight.
TEST_P(WindowRuleTest, RemovesTheWindowItemOnlyWhenEveryEntryIsSatisfied) {
    const RuleCase& c = GetParam();
    def.copies[kCopiesItem] = 3;
    def.windowPickUps[1] = c.rule;
    begin({restingWindow(1)}, {kWindowItem1});
    pressSlot(0);
    handler([&] {
        // Item numbers and copy numbers index the marks directly; an item without copies uses
        // index 1, hence {3, 1} for item 3.
        for (auto [item, copy] : c.taken) game().state().pickUpMarks[item][copy] = 1;
        game().inspectionWindow().removeItemOnceEmptied();
    });
    EXPECT_EQ(holds(kWindowItem1), !c.removesWindowItem);
    EXPECT_EQ(window()->currentFrame(), 1);
}

// Each entry has to hold. With "8_2" asked for, marking copy 1 of item 8 is not enough, and an
// entry of kind 1 blocks the rule even when item 3 is taken. A rule with no entries removes
// nothing, although "all entries hold" would be trivially true of it.
INSTANTIATE_TEST_SUITE_P(
    Rules, WindowRuleTest,
    ::testing::Values(RuleCase{"ItemTaken", {{0}, {Value(3)}}, {{3, 1}}, true},
                      RuleCase{"ItemNotTaken", {{0}, {Value(3)}}, {{4, 1}}, false},
                      RuleCase{"ItemAndCopyTaken", {{0, 2}, {Value(3), Value("8_2")}}, {{3, 1}, {8, 2}}, true},
                      RuleCase{"OtherCopyTaken", {{0, 2}, {Value(3), Value("8_2")}}, {{3, 1}, {8, 1}}, false},
                      RuleCase{"OtherKindNeverCounts", {{0, 1}, {Value(3), Value(0)}}, {{3, 1}}, false},
                      RuleCase{"OnlyOtherKind", {{1}, {Value(0)}}, {{3, 1}}, false},
                      RuleCase{"NoEntries", {{}, {}}, {{3, 1}}, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine_test
