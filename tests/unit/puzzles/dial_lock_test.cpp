// Digit-dial locks, over every lock of the game: the solution opens a lock only with its
// preconditions and only on a tap, dials wrap from W-1 to 1, the face resets on every
// set-up, and a solved lock goes straight to its end label.
#include <gtest/gtest.h>

#include <algorithm>

#include "puzzle_bench.h"
#include "test_support.h"
#include "puzzles/dial_lock.h"

namespace puzzles {
void PrintTo(const DialLock& d, std::ostream* os) { *os << d.name(); }
}  // namespace puzzles

namespace puzzle_test {
namespace {

using puzzles::DialLock;

class DialLockTest : public testing::TestWithParam<DialLock> {
protected:
    const DialLock& lock() const { return GetParam(); }
    int N() const { return lock().zoomShot; }
    std::string dial(int i) const { return "c" + std::to_string(i); }
    std::string handlerName() const { return "turnDial" + std::to_string(N()); }

    // Opens the zoom shot and taps the hotspot; the item step, where the lock has one, is
    // already done.
    void openFace(PuzzleBench& bench) {
        if (lock().itemStep) bench.setFlags({lock().itemStep.flag});
        bench.open(N());
        bench.tap(N(), "clickmc");
        ASSERT_EQ(bench.label(N()), lock().faceLabel);
    }
    // Turns every dial from frame 1 to its solution. A dial whose entry is 1 gets no tap: a
    // freshly set-up dial is already right.
    void enterSolution(PuzzleBench& bench) {
        for (int i = 1; i <= lock().dials(); ++i) bench.tapEach(N(), dial(i), lock().solution[i - 1] - 1, 0);
    }
    void expectFaceStillOpen(PuzzleBench& bench) {
        EXPECT_EQ(bench.label(N()), lock().faceLabel);
        EXPECT_EQ(bench.game().flag(lock().solvedFlag), 0);
        EXPECT_TRUE(bench.gateOpen());
    }
};

TEST_P(DialLockTest, OpensOnItsSolutionOnlyOnATapWithEveryPrecondition) {
    PuzzleBench bench(lock().level, {puzzles::dialLockSpot(lock())});
    std::vector<int> preconditions = lock().preconditions;
    int missing = preconditions.empty() ? 0 : preconditions.back();
    if (missing) preconditions.pop_back();
    bench.setFlags(preconditions);
    openFace(bench);
    for (int i = 1; i <= lock().dials(); ++i) EXPECT_EQ(bench.frameOf(N(), dial(i)), 1);

    if (missing) {
        enterSolution(bench);
        bench.wait(lock().delayMs + 200);
        expectFaceStillOpen(bench);
        // The flag alone opens nothing: the test runs on a tap.
        bench.setFlags({missing});
        bench.wait(lock().delayMs + 200);
        expectFaceStillOpen(bench);
        // One dial once round its whole cycle, back to its solution.
        bench.tapEach(N(), dial(1), lock().wrapFrame - 1, 0);
    } else {
        enterSolution(bench);
    }

    platform::Clip* c1 = bench.part(N(), dial(1));
    ASSERT_NE(c1, nullptr) << "the lock left its face too early";
    EXPECT_FALSE(bench.gateOpen());
    EXPECT_FALSE(c1->hasHandler(platform::PointerEventType::Click, handlerName()));
    EXPECT_FALSE(c1->buttonMode());
    bench.wait(lock().delayMs - 1);
    EXPECT_EQ(bench.label(N()), lock().faceLabel) << "the animation waits " << lock().delayMs << " ms";
    bench.wait(1);
    EXPECT_EQ(bench.game().flag(lock().solvedFlag), 1);
    EXPECT_FALSE(bench.game().roomViews().deeperLook());
    EXPECT_FALSE(bench.gateOpen());

    bench.wait(500);
    EXPECT_EQ(bench.label(N()), lock().endLabel);
    EXPECT_TRUE(bench.gateOpen());
    for (int prize : lock().prizes) EXPECT_TRUE(bench.offered(N(), prize)) << "item " << prize;
}

TEST_P(DialLockTest, DialsWrapFromTheLastStateToFrameOne) {
    PuzzleBench bench(lock().level, {puzzles::dialLockSpot(lock())});
    openFace(bench);
    const int last = lock().wrapFrame - 1;
    for (int i = 1; i <= lock().dials(); ++i) {
        SCOPED_TRACE(dial(i));
        bench.tapEach(N(), dial(i), last - 1, 0);
        EXPECT_EQ(bench.frameOf(N(), dial(i)), last);
        bench.tap(N(), dial(i));
        EXPECT_EQ(bench.frameOf(N(), dial(i)), 1);
    }
    expectFaceStillOpen(bench);
}

TEST_P(DialLockTest, TheDownArrowOnTheFaceDiscardsTheDialPositions) {
    PuzzleBench bench(lock().level, {puzzles::dialLockSpot(lock())});
    openFace(bench);
    bench.tapEach(N(), dial(1), 2, 0);
    bench.down();
    if (!lock().registersSubZoom) {
        EXPECT_EQ(bench.game().state().openZoomShot, 0) << "without a sub-zoom Down closes the zoom shot";
        return;
    }
    EXPECT_EQ(bench.game().state().openZoomShot, N());
    EXPECT_EQ(bench.label(N()), lock().closedLabel);
    bench.tap(N(), "clickmc");
    for (int i = 1; i <= lock().dials(); ++i) EXPECT_EQ(bench.frameOf(N(), dial(i)), 1);
    bench.down();
    bench.down();
    EXPECT_EQ(bench.game().state().openZoomShot, 0) << "a second Down closes the zoom shot";
}

TEST_P(DialLockTest, ASolvedLockOpensAtItsEndLabelAndItsRoomLookShowsIt) {
    PuzzleBench bench(lock().level, {puzzles::dialLockSpot(lock())});
    const std::string roomLookBefore = bench.roomLook(N())->currentLabel();
    EXPECT_EQ(roomLookBefore, "a1");
    bench.setFlags({lock().solvedFlag});
    bench.open(N());
    EXPECT_EQ(bench.label(N()), lock().endLabel);
    const int prize = lock().prizes.front();
    bench.tap(N(), "obj" + std::to_string(prize) + "_0");
    bench.wait(600);
    bench.down();
    ASSERT_NE(bench.roomLook(N()), nullptr) << "Down closes the solved zoom shot";
    EXPECT_EQ(bench.roomLook(N())->currentLabel(), lock().roomLook.looks.front().second);
    EXPECT_FALSE(bench.roomLook(N())->child("obj" + std::to_string(prize) + "_0")->visible());
    bench.open(N());
    EXPECT_EQ(bench.label(N()), lock().endLabel);
    ASSERT_NE(bench.part(N(), "obj" + std::to_string(prize) + "_0"), nullptr);
    EXPECT_FALSE(bench.part(N(), "obj" + std::to_string(prize) + "_0")->visible()) << "a taken prize stays hidden";
}

INSTANTIATE_TEST_SUITE_P(EveryLock, DialLockTest, testing::ValuesIn(test_support::everyPuzzle(&puzzles::PuzzleSet::dialLocks)), test_support::PuzzleCaseName());

// A lock whose code needs a frame its dials never show could never open: the level's data is
// refused, naming the digit.
TEST(DialLockTable, ACodeItsDialsCannotShowIsRefused) {
    auto read = [](const char* lock) {
        platform::Json file = {{"roomLook", "child"}, {"dialDelayMs", 300}, {"dialLocks", {platform::Json::parse(lock)}}};
        try {
            puzzles::readPuzzleSet(platform::DataNode(file, {"puzzles.json", ""}), test_support::levelTables(1));
        } catch (const platform::DataError& e) {
            return std::string(e.what());
        }
        return std::string("loaded");
    };
    const std::string lock = R"("zoomShot": 4, "view": 1, "preconditions": [17], "solvedFlag": 4, "prizes": [4])";
    EXPECT_EQ(read(("{" + lock + R"(, "wrapFrame": 10, "solution": [3, 9, 6]})").c_str()), "loaded");
    EXPECT_EQ(read(("{" + lock + R"(, "wrapFrame": 10, "solution": [3, 10, 6]})").c_str()),
              "puzzles.json: dialLocks[0].solution[1]: a dial shows frames 1 to 9");
    EXPECT_EQ(read(("{" + lock + R"(, "wrapFrame": 10, "solution": [0]})").c_str()),
              "puzzles.json: dialLocks[0].solution[0]: a dial shows frames 1 to 9");
    EXPECT_EQ(read(("{" + lock + R"(, "wrapFrame": 10, "solution": []})").c_str()),
              "puzzles.json: dialLocks[0].solution: expected a frame for each dial");
    EXPECT_EQ(read(("{" + lock + R"(, "wrapFrame": 10, "solution": [1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1]})").c_str()),
              "puzzles.json: dialLocks[0].solution: has 17 entries; at most 16");
    EXPECT_EQ(read(("{" + lock + R"(, "wrapFrame": 101, "solution": [1]})").c_str()),
              "puzzles.json: dialLocks[0].wrapFrame: expected a whole number from 2 to 100");
    EXPECT_EQ(read(("{" + lock + R"(, "wrapFrame": 1, "solution": [1]})").c_str()),
              "puzzles.json: dialLocks[0].wrapFrame: expected a whole number from 2 to " +
                  std::to_string(engine::level_limits::kDialWrapFrame));
}

// The level 2 lock behind an item step: the hotspot leads to the item's label, the item's
// animation leads on to the dials.
TEST(DialLockItemStep, TheDialsOfL2Spot11AppearAfterItsItemStep) {
    const DialLock& lock = test_support::levelPuzzles(2).dialLock(11);
    PuzzleBench bench(2, {puzzles::dialLockSpot(lock)});
    bench.open(11);
    bench.tap(11, "clickmc");
    EXPECT_EQ(bench.label(11), "a2");
    EXPECT_FALSE(bench.game().roomViews().deeperLook()) << "this lock registers no sub-zoom";
    // The drop of item 2 closes the gate and plays on from a2.
    bench.handler([&] {
        bench.game().closeInputGate();
        bench.closeUp(11)->gotoAndPlay(3);
    });
    EXPECT_EQ(bench.game().flag(6), 1);
    bench.wait(200);
    EXPECT_EQ(bench.label(11), "a4");
    EXPECT_TRUE(bench.gateOpen()) << "the dial face opens the gate";
    ASSERT_NE(bench.part(11, "c1"), nullptr);
    EXPECT_TRUE(bench.part(11, "c1")->hasHandler(platform::PointerEventType::Click, "turnDial11"));
    bench.down();
    ASSERT_EQ(bench.game().state().openZoomShot, 0);
    EXPECT_EQ(bench.roomLook(11)->currentLabel(), "a2") << "item used, lock still closed";
}

}  // namespace
}  // namespace puzzle_test
