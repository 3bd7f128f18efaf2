// Click-order panels, over every panel of the game: the first L taps after the face was set
// up decide; a wrong tap, or a tap without the precondition, dooms the panel until the face
// is set up again (L2 spot 5 order starts over by itself); each tap holds input for 300 ms
// with its pressed look.
#include <gtest/gtest.h>

#include <algorithm>

#include "puzzle_bench.h"
#include "test_support.h"
#include "puzzles/click_order.h"

namespace puzzles {
// GoogleTest finds this by argument-dependent lookup, so it has to live in the namespace of
// ClickOrder. Failures then show the panel's name instead of raw bytes.
void PrintTo(const ClickOrder& p, std::ostream* os) { *os << p.name(); }
}  // namespace puzzles

namespace puzzle_test {
namespace {

using platform::PointerEventType;
using puzzles::ClickOrder;

// Each test runs once per panel and reads labels, flags, items and button counts from the panel's
// own data, so branches on that data cover the variants.
class ClickOrderTest : public testing::TestWithParam<ClickOrder> {
protected:
    const ClickOrder& panel() const { return GetParam(); }
    int N() const { return panel().zoomShot; }
    std::string button(int b) const { return "c" + std::to_string(b); }
    // A button that the order does not want first.
    int wrongFirst() const { return panel().order.front() % panel().buttons + 1; }

    // Supplies the consumed item and the finished item step, but leaves the precondition to the
    // test, since one test needs it missing. An item or step of zero means that the panel has
    // none.
    std::unique_ptr<PuzzleBench> bench() {
        auto b = std::make_unique<PuzzleBench>(panel().level, std::vector{puzzles::clickOrderSpot(panel())});
        if (panel().consumedItem) b->hold({panel().consumedItem});
        if (panel().itemStep) b->setFlags({panel().itemStep.flag});
        return b;
    }
    // A failed ASSERT here returns from this helper only; the calling test carries on.
    void openFace(PuzzleBench& b) {
        b.open(N());
        if (panel().hasHotspot) b.tap(N(), "clickmc");
        ASSERT_EQ(b.label(N()), panel().faceLabel);
    }
    // The face set up again: Down and the hotspot where a sub-zoom is registered, else
    // leaving the zoom shot and opening it again.
    void setUpAgain(PuzzleBench& b) {
        b.down();
        if (!panel().registersSubZoom) b.open(N());
        if (panel().hasHotspot) b.tap(N(), "clickmc");
        ASSERT_EQ(b.label(N()), panel().faceLabel);
    }
    // Waits out the 300 ms hold after every tap, the last included, because a tap during the hold
    // is dropped. On return the release step of the last tap has already run.
    void tapButtons(PuzzleBench& b, const std::vector<int>& buttons) {
        for (int k : buttons) {
            b.tap(N(), button(k));
            b.wait(300);
        }
    }
    void expectUnsolved(PuzzleBench& b) {
        // Gives a wrongly started solved animation time to leave the face before the label is
        // read.
        b.wait(400);
        EXPECT_EQ(b.label(N()), panel().faceLabel);
        EXPECT_EQ(b.game().flag(panel().solvedFlag), 0);
        if (panel().consumedItem) {
            EXPECT_TRUE(b.held(panel().consumedItem));
        }
    }
    void expectSolvedThroughToTheEnd(PuzzleBench& b) {
        // Callers have already let the 300 ms after the solving tap pass, so this wait covers only
        // the run from the solved label to the end label.
        b.wait(400);
        EXPECT_EQ(b.label(N()), panel().endLabel);
        EXPECT_EQ(b.game().flag(panel().solvedFlag), 1);
        EXPECT_TRUE(b.gateOpen());
        for (int prize : panel().prizes) EXPECT_TRUE(b.offered(N(), prize)) << "item " << prize;
    }
};

TEST_P(ClickOrderTest, TheOrderTappedWithThePreconditionSolvesThePanel) {
    auto b = bench();
    b->setFlags({panel().precondition});
    openFace(*b);
    const std::vector<int>& order = panel().order;
    // All but the last tap, so the solving tap can be observed on its own, before its 300 ms are
    // over.
    tapButtons(*b, std::vector<int>(order.begin(), order.end() - 1));
    EXPECT_EQ(b->game().flag(panel().solvedFlag), 0);

    b->tap(N(), button(order.back()));
    EXPECT_FALSE(b->gateOpen());
    // The buttons go dead at the solving tap itself, while the face is still showing. Each clip
    // must therefore still exist here.
    for (int k = 1; k <= panel().buttons; ++k) {
        platform::Clip* c = b->part(N(), button(k));
        ASSERT_NE(c, nullptr) << "the panel left its face too early";
        EXPECT_FALSE(c->hasHandler(PointerEventType::Click, panel().clickHandler)) << button(k);
        EXPECT_FALSE(c->buttonMode()) << button(k);
    }
    if (panel().consumedItem) {
        EXPECT_FALSE(b->held(panel().consumedItem)) << "the solving tap uses the item up";
    }
    // Panels differ in when the flag is set: some at the solving tap, the others only on reaching
    // the solved label 300 ms later.
    EXPECT_EQ(b->game().flag(panel().solvedFlag), panel().solvedFlagAtTap ? 1 : 0);

    // 299 ms and then 1 ms pin the change of label to exactly 300 ms after the tap.
    b->wait(299);
    EXPECT_EQ(b->label(N()), panel().faceLabel);
    b->wait(1);
    EXPECT_EQ(b->label(N()), panel().solvedLabel);
    EXPECT_EQ(b->game().flag(panel().solvedFlag), 1);
    EXPECT_FALSE(b->gateOpen()) << "the solved label closes the gate the release step opened";
    expectSolvedThroughToTheEnd(*b);
}

TEST_P(ClickOrderTest, AWrongTapDoomsThePanelUntilItsFaceIsSetUpAgain) {
    auto b = bench();
    b->setFlags({panel().precondition});
    openFace(*b);
    // wrongFirst takes the button after the right one and wraps round: with 3 buttons, 1 gives 2
    // and 3 gives 1.
    tapButtons(*b, {wrongFirst()});
    tapButtons(*b, panel().order);
    if (panel().restartsOnWrongTap) {
        // It started over 300 ms after the wrong tap, so the order counted afresh.
        expectSolvedThroughToTheEnd(*b);
        return;
    }
    expectUnsolved(*b);
    // Entering the full order once more must fail too. It shows that the panel does not look for
    // the order among the latest taps: for an order of 3, taps 5 to 7 are right and still do not
    // count.
    tapButtons(*b, panel().order);
    expectUnsolved(*b);

    setUpAgain(*b);
    tapButtons(*b, panel().order);
    expectSolvedThroughToTheEnd(*b);
}

TEST_P(ClickOrderTest, TapsWithoutThePreconditionCountAsWrong) {
    auto b = bench();
    openFace(*b);
    tapButtons(*b, panel().order);
    expectUnsolved(*b);
    // Setting the flag late does not rescue taps already made. A panel that restarts by itself is
    // fresh again by now, as expectUnsolved waited beyond its 300 ms; the others need a new
    // set-up.
    b->setFlags({panel().precondition});
    if (!panel().restartsOnWrongTap) {
        tapButtons(*b, panel().order);
        expectUnsolved(*b);
        setUpAgain(*b);
    }
    tapButtons(*b, panel().order);
    expectSolvedThroughToTheEnd(*b);
}

TEST_P(ClickOrderTest, EachTapShowsItsPressedLookAndHoldsInputFor300Ms) {
    auto b = bench();
    b->setFlags({panel().precondition});
    openFace(*b);
    const std::vector<int>& order = panel().order;
    platform::Clip* first = b->part(N(), button(order[0]));
    ASSERT_NE(first, nullptr);
    b->tap(first);
    EXPECT_FALSE(b->gateOpen());
    EXPECT_EQ(first->currentFrame(), panel().pressedFrame ? 2 : 1);
    // An ASSERT, because the checks below dereference the glow.
    ASSERT_EQ(first->glow().has_value(), panel().pressedGlow);
    if (panel().pressedGlow) {
        const platform::Glow expected = panel().glow.glow();
        EXPECT_EQ(first->glow()->color.g, 1);
        EXPECT_EQ(first->glow()->color.r, 0);
        EXPECT_EQ(first->glow()->alpha, expected.alpha);
        EXPECT_EQ(first->glow()->blurX, 8);
        EXPECT_EQ(first->glow()->strength, expected.strength);
    }
    // A tap while input is held never reaches the panel, so it does not count.
    b->tap(N(), button(order.size() > 1 ? order[1] : order[0]));
    // Measured from the first tap: the swallowed second tap must not lengthen the hold.
    b->wait(299);
    EXPECT_FALSE(b->gateOpen());
    b->wait(1);
    EXPECT_TRUE(b->gateOpen());
    EXPECT_FALSE(first->glow().has_value());
    EXPECT_EQ(first->currentFrame(), panel().pressedFrame ? 2 : 1) << "the pressed frame stays until the next set-up";

    // Goes on from the second entry. Had the swallowed tap counted, that button would now be
    // tapped twice and the panel would be doomed.
    tapButtons(*b, std::vector<int>(order.begin() + 1, order.end()));
    expectSolvedThroughToTheEnd(*b);
}

TEST_P(ClickOrderTest, ASolvedPanelOpensAtItsEndLabel) {
    auto b = bench();
    b->setFlags({panel().solvedFlag});
    b->open(N());
    EXPECT_EQ(b->label(N()), panel().endLabel);
    b->down();
    // The room look can be read only once Down has closed the zoom shot.
    ASSERT_EQ(b->game().state().openZoomShot, 0);
    if (panel().roomLook.form == puzzles::RoomLook::Form::Child)
        EXPECT_EQ(b->roomLook(N())->currentLabel(), "a2");
    else
        EXPECT_EQ(b->spot(N())->currentLabel(), "a3");
}

// Takes the panels from the puzzle data, so a panel added there is tested without a change here.
INSTANTIATE_TEST_SUITE_P(EveryPanel, ClickOrderTest, testing::ValuesIn(test_support::everyPuzzle(&puzzles::PuzzleSet::clickOrders)), test_support::PuzzleCaseName());

TEST(ClickOrderVariants, L2Spot5OrderSetsEveryButtonBack300MsAfterAWrongTap) {
    const ClickOrder& panel = test_support::levelPuzzles(2).clickOrder(5);
    PuzzleBench b(2, {puzzles::clickOrderSpot(panel)});
    b.setFlags({17});
    b.open(5);
    b.tap(5, "clickmc");
    // c1 and c2 are right, so there is progress to lose: c1 is still on its pressed frame 2 when
    // c3 breaks the order.
    b.tap(5, "c1");
    b.wait(300);
    b.tap(5, "c2");
    b.wait(300);
    b.tap(5, "c3");  // the order wants c6
    b.wait(299);
    ASSERT_NE(b.part(5, "c1"), nullptr);
    EXPECT_EQ(b.frameOf(5, "c1"), 2);
    EXPECT_FALSE(b.gateOpen());
    b.wait(1);
    EXPECT_TRUE(b.gateOpen());
    // All 12 buttons are checked, not just the three tapped, for both the first frame and a live
    // click handler.
    for (int k = 1; k <= 12; ++k) {
        platform::Clip* c = b.part(5, "c" + std::to_string(k));
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->currentFrame(), 1);
        EXPECT_TRUE(c->hasHandler(PointerEventType::Click, "Z_5_CLIP_ORDER_CLICK"));
    }
}

TEST(ClickOrderVariants, L2Spot8OrderHasItsButtonsLiveOnItsFirstLabel) {
    const ClickOrder& panel = test_support::levelPuzzles(2).clickOrder(8);
    PuzzleBench b(2, {puzzles::clickOrderSpot(panel)});
    b.hold({4});
    b.setFlags({8});
    b.open(8);
    EXPECT_EQ(b.label(8), "a1");
    // No hotspot tap comes first, as the face is the label the zoom shot opens on. The wait after
    // the last tap is also the delay before the solved label, so a2 is showing when the loop ends.
    for (int k : {4, 1, 5}) {
        b.tap(8, "c" + std::to_string(k));
        b.wait(300);
    }
    EXPECT_EQ(b.label(8), "a2");
    EXPECT_FALSE(b.held(4));
    b.wait(300);
    EXPECT_EQ(b.label(8), "a3");
}

TEST(ClickOrderVariants, L3Spot22OrderSetsItsSolvedFlagOnItsSolvedLabelAfterTheItemStep) {
    const ClickOrder& panel = test_support::levelPuzzles(3).clickOrder(22);
    PuzzleBench b(3, {puzzles::clickOrderSpot(panel)});
    // Flag 30, the item step's flag, is left out here, unlike in the fixture's bench(), so the
    // panel stops at a2 instead of showing its face.
    b.setFlags({21});
    b.open(22);
    b.tap(22, "clickmc");
    EXPECT_EQ(b.label(22), "a2") << "waiting for item 4";
    EXPECT_TRUE(b.game().roomViews().deeperLook());
    // The drop of item 4 sets flag 30, closes the gate and plays on from a2.
    b.handler([&] {
        b.game().setFlag(30);
        b.game().closeInputGate();
        b.closeUp(22)->gotoAndPlay(3);
    });
    EXPECT_FALSE(b.game().roomViews().deeperLook()) << "the item step clears the sub-zoom";
    // Lets the animation started at frame 3 run on to the face at a4.
    b.wait(200);
    EXPECT_EQ(b.label(22), "a4");
    EXPECT_TRUE(b.gateOpen()) << "the face opens the gate";
    for (int k : {3, 2, 1}) {
        b.tap(22, "c" + std::to_string(k));
        b.wait(300);
    }
    EXPECT_EQ(b.label(22), "a5");
    // Read at a5, after the wait that follows the last tap. The end label and the offered prize
    // come only with the next 300 ms.
    EXPECT_EQ(b.game().flag(31), 1);
    b.wait(300);
    EXPECT_EQ(b.label(22), "a6");
    EXPECT_TRUE(b.offered(22, 19));
}

}  // namespace
}  // namespace puzzle_test
