// Toggle panels over every panel (each tile wraps at its own last frame; the precondition
// is tested once, after all tiles match, and only on a tap) and the timed symbol stop (two
// stops in order inside the target window; everything else is ignored).
#include <gtest/gtest.h>

#include <algorithm>

#include "puzzle_bench.h"
#include "test_support.h"
#include "puzzles/symbol_stop.h"
#include "puzzles/toggle_panel.h"

namespace puzzles {
// Lets a failing case print the panel's name. It must be in the namespace of TogglePanel for
// GoogleTest to find it.
void PrintTo(const TogglePanel& p, std::ostream* os) { *os << p.name(); }
}  // namespace puzzles

namespace puzzle_test {
namespace {

using platform::PointerEventType;
using puzzles::TogglePanel;

class TogglePanelTest : public testing::TestWithParam<TogglePanel> {
protected:
    // Each panel of the level data is one parameter, and the clip and handler names are built from
    // it: zoom shot 22 would give stepTile22.
    const TogglePanel& panel() const { return GetParam(); }
    int N() const { return panel().zoomShot; }
    std::string tile(int i) const { return "c" + std::to_string(i); }
    std::string handlerName() const { return "stepTile" + std::to_string(N()); }

    std::unique_ptr<PuzzleBench> bench() {
        return std::make_unique<PuzzleBench>(panel().level, std::vector{puzzles::togglePanelSpot(panel())});
    }
    void openFace(PuzzleBench& b) {
        b.open(N());
        // The panel opens on its hotspot, and this tap leads to the face at a2. No flag is set
        // here, so a test decides for itself whether the precondition holds.
        b.tap(N(), "clickmc");
        ASSERT_EQ(b.label(N()), "a2");
        EXPECT_TRUE(b.gateOpen());
    }
    void enterSolution(PuzzleBench& b) {
        // Tiles start at frame 1 and a tap moves them on by one, so a target of 4 takes three taps
        // and a target of 1 none. The face must be freshly set up, or the counts are wrong.
        for (int i = 1; i <= panel().tiles(); ++i) b.tapEach(N(), tile(i), panel().solution[i - 1] - 1, 0);
    }
    int lastFrame(PuzzleBench& b, int i) {
        platform::Clip* c = b.part(N(), tile(i));
        // A missing tile gives 0, which the check for more than 6 frames turns into a failure.
        return c ? c->totalFrames() : 0;
    }
    void expectSolvedAfterTheDelay(PuzzleBench& b) {
        // The solving tap closes the gate at once, although the face stays for another 100 ms and
        // its tiles are still there with their handlers.
        EXPECT_FALSE(b.gateOpen());
        platform::Clip* c1 = b.part(N(), tile(1));
        ASSERT_NE(c1, nullptr) << "the panel left its face too early";
        EXPECT_TRUE(c1->hasHandler(PointerEventType::Click, handlerName())) << "the tiles keep their handlers";
        // Waiting 99 ms and then 1 ms pins the delay: still a2 just before the end, a3 with the
        // solved flag right at it.
        b.wait(99);
        EXPECT_EQ(b.label(N()), "a2");
        b.wait(1);
        EXPECT_EQ(b.label(N()), "a3");
        EXPECT_EQ(b.game().flag(panel().solvedFlag), 1);
        EXPECT_FALSE(b.game().roomViews().deeperLook());
        EXPECT_FALSE(b.gateOpen());
        b.wait(400);
        EXPECT_EQ(b.label(N()), "a4");
        EXPECT_TRUE(b.gateOpen());
        for (int prize : panel().prizes) EXPECT_TRUE(b.offered(N(), prize)) << "item " << prize;
    }
};

TEST_P(TogglePanelTest, MatchingTilesWithThePreconditionSolveThePanel100MsLater) {
    auto b = bench();
    b->setFlags({panel().precondition});
    openFace(*b);
    enterSolution(*b);
    expectSolvedAfterTheDelay(*b);
}

TEST_P(TogglePanelTest, EachTileWrapsAfterItsOwnLastFrame) {
    auto b = bench();
    openFace(*b);
    for (int i = 1; i <= panel().tiles(); ++i) {
        SCOPED_TRACE(tile(i));
        const int last = lastFrame(*b, i);
        ASSERT_GT(last, 6) << "the test tiles have more frames than any target";
        // One tap fewer than there are frames reaches the last one, and the next tap goes back to
        // 1. The precondition is left unset, so a chance match on the way cannot solve the panel.
        b->tapEach(N(), tile(i), last - 1, 0);
        EXPECT_EQ(b->frameOf(N(), tile(i)), last);
        b->tap(N(), tile(i));
        EXPECT_EQ(b->frameOf(N(), tile(i)), 1);
    }
}

TEST_P(TogglePanelTest, ThePreconditionCountsOnlyOnATapThatLeavesAllTilesMatching) {
    auto b = bench();
    openFace(*b);
    enterSolution(*b);
    b->wait(200);
    EXPECT_EQ(b->label(N()), "a2");
    EXPECT_TRUE(b->gateOpen()) << "a matching panel without its precondition stays open for input";
    b->setFlags({panel().precondition});
    b->wait(200);
    // Setting the flag does not solve a panel that already matches; the test is made by a tap, not
    // by the change of flag.
    EXPECT_EQ(b->label(N()), "a2");
    // Tile 1 once through its whole cycle, back to its target.
    b->tapEach(N(), tile(1), lastFrame(*b, 1), 0);
    // As many taps as the tile has frames bring it back to its target. The match is broken by the
    // first and restored by the last, which is now the tap that solves.
    expectSolvedAfterTheDelay(*b);
}

TEST_P(TogglePanelTest, DownOnTheFaceDiscardsTheTilesWhereTheFaceIsASubZoom) {
    auto b = bench();
    openFace(*b);
    b->tapEach(N(), tile(1), 3, 0);
    b->down();
    // Where the face is no sub-zoom, Down leaves the zoom shot altogether, so there is no hotspot
    // step to return to and the rest does not apply.
    if (!panel().registersSubZoom) {
        EXPECT_EQ(b->game().state().openZoomShot, 0);
        return;
    }
    EXPECT_EQ(b->label(N()), "a1");
    b->tap(N(), "clickmc");
    for (int i = 1; i <= panel().tiles(); ++i) EXPECT_EQ(b->frameOf(N(), tile(i)), 1) << tile(i);
}

TEST_P(TogglePanelTest, ASolvedPanelOpensAtItsEndAndShowsItInTheRoom) {
    auto b = bench();
    b->setFlags({panel().solvedFlag});
    b->open(N());
    EXPECT_EQ(b->label(N()), "a4");
    const int prize = panel().prizes.front();
    // The prize is taken first, so that the room can be checked for showing the solved panel
    // without it.
    b->tap(N(), "obj" + std::to_string(prize) + "_0");
    b->wait(600);
    b->down();
    ASSERT_EQ(b->game().state().openZoomShot, 0);
    const std::string picture = "obj" + std::to_string(prize) + "_0";
    // The solved look is found in different places: in level 3 on the spot itself at a3, elsewhere
    // on a separate room look at a2.
    if (panel().level == 3) {
        EXPECT_EQ(b->spot(N())->currentLabel(), "a3");
        EXPECT_FALSE(b->spot(N())->child(picture)->visible());
    } else {
        EXPECT_EQ(b->roomLook(N())->currentLabel(), "a2");
        EXPECT_FALSE(b->roomLook(N())->child(picture)->visible());
    }
}

INSTANTIATE_TEST_SUITE_P(EveryPanel, TogglePanelTest, testing::ValuesIn(test_support::everyPuzzle(&puzzles::PuzzleSet::toggles)), test_support::PuzzleCaseName());

// ---- the timed symbol stop ----

class SymbolStopTest : public testing::Test {
protected:
    // Must stay declared before the bench, because members are initialised in order and the bench
    // is built from it.
    const puzzles::SymbolStop& stop = test_support::levelPuzzles(2).symbolStop(9);
    PuzzleBench b{2, {puzzles::symbolStopSpot(stop)}};

    // Hotspot tapped and item 15 used before: the close-up goes on to the symbol face.
    void openFace() {
        // Both flags are needed for the close-up to pass its two waiting steps and reach a4: 26 is
        // set by the hotspot, 27 by the drop of item 15.
        b.setFlags({26, 27});
        b.open(9);
        ASSERT_EQ(b.label(9), "a4");
        EXPECT_TRUE(b.gateOpen());
    }
    // Holds a symbol at a frame of its animation, so a tap is judged there.
    void hold(const std::string& symbol, int frame) {
        platform::Clip* s = b.part(9, symbol);
        ASSERT_NE(s, nullptr);
        // The symbol is stopped so that no time passes between choosing the frame and the tap. A
        // real symbol would have moved on.
        s->gotoAndStop(frame);
    }
    int frameOf(const std::string& symbol) { return b.frameOf(9, symbol); }
};

TEST_F(SymbolStopTest, TwoStopsInOrderInsideTheWindowSolveIt) {
    openFace();
    hold("a1", 10);  // the window's first frame
    b.tap(9, "c1");
    // A stop in time sends the symbol to frame 81, and a tap that is ignored leaves it where it
    // was held. The tests tell the two apart by this.
    EXPECT_EQ(frameOf("a1"), 81);
    // Frames 10 and 29 both count, so the window includes its two ends.
    hold("a2", 29);  // its last frame
    b.tap(9, "c2");
    EXPECT_EQ(frameOf("a1"), 25) << "the second stop sends the first symbol on";
    EXPECT_EQ(b.game().flag(28), 1);
    EXPECT_FALSE(b.gateOpen());
    EXPECT_EQ(b.label(9), "a5");
    b.wait(300);
    EXPECT_EQ(b.label(9), "a6");
    EXPECT_TRUE(b.gateOpen());
    EXPECT_TRUE(b.offered(9, 16));
}

TEST_F(SymbolStopTest, MistimedOrOutOfTurnTapsAreIgnored) {
    openFace();
    hold("a1", 15);
    hold("a2", 15);
    b.tap(9, "c2");  // before the first stop
    // The second symbol stood inside its window, but without a first stop its tap does nothing.
    EXPECT_EQ(frameOf("a1"), 15);
    hold("a1", 5);  // before any label
    b.tap(9, "c1");
    EXPECT_EQ(frameOf("a1"), 5);
    hold("a1", 30);  // past the window
    b.tap(9, "c1");
    EXPECT_EQ(frameOf("a1"), 30);

    hold("a1", 12);
    b.tap(9, "c1");
    ASSERT_EQ(frameOf("a1"), 81);
    // The symbol is put back inside the window, where a first stop would be accepted. It stays at
    // 12, so the tap was ignored for coming twice, not for its timing.
    hold("a1", 12);
    b.tap(9, "c1");
    EXPECT_EQ(frameOf("a1"), 12) << "the first stop is made once";
    hold("a2", 35);
    // This tap is in turn, but frame 35 lies past the window, so the first symbol is not sent on
    // and the flag stays 0.
    b.tap(9, "c2");
    EXPECT_EQ(frameOf("a1"), 12);
    EXPECT_EQ(b.game().flag(28), 0);
    EXPECT_EQ(b.label(9), "a4");
    EXPECT_TRUE(b.gateOpen()) << "no penalty";
}

TEST_F(SymbolStopTest, SettingUpTheFaceAgainForgetsTheFirstStop) {
    openFace();
    hold("a1", 15);
    b.tap(9, "c1");
    b.down();
    ASSERT_EQ(b.game().state().openZoomShot, 0) << "no sub-zoom: Down leaves the zoom shot";
    b.open(9);
    hold("a2", 20);
    b.tap(9, "c2");
    // Well timed, but the stop made before leaving no longer counts. The flag is set only once
    // both stops are made in this opening.
    EXPECT_EQ(b.game().flag(28), 0);
    hold("a1", 15);
    b.tap(9, "c1");
    hold("a2", 20);
    b.tap(9, "c2");
    EXPECT_EQ(b.game().flag(28), 1);
}

TEST_F(SymbolStopTest, TheHotspotAndTheItemStepLeadToTheFace) {
    b.open(9);
    EXPECT_EQ(b.label(9), "a1");
    b.tap(9, "clickmc");
    EXPECT_EQ(b.game().flag(26), 1);
    EXPECT_EQ(b.label(9), "a2");
    EXPECT_FALSE(b.game().roomViews().deeperLook());
    // The drop of item 15 sets flag 27, closes the gate and plays on from a2.
    b.handler([&] {
        // Copies what the drop leaves behind, in the same order: the flag first, then the closed
        // gate, then the timeline from frame 3 on to the face.
        b.game().setFlag(27);
        b.game().closeInputGate();
        b.closeUp(9)->gotoAndPlay(3);
    });
    EXPECT_FALSE(b.gateOpen());
    b.wait(200);
    EXPECT_EQ(b.label(9), "a4");
    EXPECT_TRUE(b.gateOpen());
    EXPECT_TRUE(b.part(9, "c1")->hasHandler(PointerEventType::Click, "stopSymbol"));
    b.down();
    ASSERT_EQ(b.game().state().openZoomShot, 0);
    EXPECT_EQ(b.roomLook(9)->currentLabel(), "a2") << "item 15 used";
}

TEST(SymbolStopWindow, IsTheLabelsFromA1ToA2InTextOrder) {
    const puzzles::SymbolStop& stop = test_support::levelPuzzles(2).symbolStop(9);
    struct Case {
        const char* label;
        bool inside;
    };
    // Labels are compared as text, not as numbers. a10 and a15 lie between a1 and a2 because their
    // second character is 1, while a20 begins with all of a2 and is longer, so it comes after it.
    for (Case c : {Case{"", false}, Case{"a0", false}, Case{"a1", true}, Case{"a10", true}, Case{"a15", true},
                   Case{"a2", true}, Case{"a20", false}, Case{"a3", false}, Case{"b1", false}})
        EXPECT_EQ(puzzles::inTargetWindow(stop, c.label), c.inside) << '"' << c.label << '"';
}

}  // namespace
}  // namespace puzzle_test
