// The end of a level: the exit door, the end-of-level ad clip, the final page and the two
// ways on from it.
#include <string>
#include <vector>

#include "engine/exit_door.h"
#include "engine_fixture.h"
#include "shell_bench.h"
#include "test_support.h"

namespace {

using engine::ExitDoorSpec;
using engine_test::EngineFixture;
using platform::PointerEventType;
using shell_bench::ShellBench;

// ---- the final page on the fixture level ----

class FinalPageTest : public EngineFixture {
protected:
    // Both routes of the shell end play the same way.
    void endOfPlay() {
        // endPlay stops play but leaves the room view up; showFinalPage then changes the page. The
        // tests rely on this order and on no time passing between the two calls.
        handler([&] {
            game().endPlay();
            game().showFinalPage();
        });
    }
    platform::Clip* adClip() const { return rootClip->child("nMc"); }
};

TEST_F(FinalPageTest, ShowsTheScoreAndEndsPlayTheSameWayWhenRunTwice) {
    startNewGame();
    // Three seconds at 7 points each make the score 21 and take the countdown from 480 to 477, so
    // the countdown check below sees a real reset.
    wait(3000);
    // Moves everything the end of play must put back away from its resting state: a flag, the
    // saved record, the ad switch, and the ad clip's label and visibility. Left untouched, the
    // checks in the loop could pass without any reset.
    handler([&] {
        game().setFlag(1);
        game().saveGame();
        shell.state.endOfLevelAdShown = true;
        adClip()->gotoAndStop("a2");
        adClip()->setVisible(false);
    });
    ASSERT_TRUE(icon(3)->hasHandler(PointerEventType::Press, "startDrag"));
    // Starting the game may already have counted here, so the loop checks for growth over these
    // baselines. They aren't taken again between the runs, so the second run alone needn't add to
    // them.
    const int stops = shell.sound.stops();
    const int preloads = shell.interstitialPreloads;

    // The second run starts from a level already ended. Each value must come out as in the first,
    // above all the score, which may neither be cleared nor grow.
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        endOfPlay();
        EXPECT_EQ(level()->currentLabel(), "FinalPage");
        EXPECT_EQ(clip("total_txt")->text(), "21");
        EXPECT_TRUE(gateOpen());
        EXPECT_FALSE(shell.state.levelInPlay);
        EXPECT_FALSE(shell.state.endOfLevelAdShown);
        EXPECT_EQ(game().state().countdown, 480);
        // The saved game is gone, so a finished level can't be continued from it.
        EXPECT_EQ(shell.records.open(def.recordName).size(), 0u);
        EXPECT_EQ(adClip()->currentLabel(), "a1");
        EXPECT_TRUE(adClip()->visible());
        EXPECT_GT(shell.sound.stops(), stops);
        EXPECT_GT(shell.interstitialPreloads, preloads);
        EXPECT_EQ(game().flag(1), 0);
    }
    wait(3000);
    // Timers still running would by now have brought the score to 42 and the countdown to 477.
    EXPECT_EQ(game().state().score, 21);
    EXPECT_EQ(game().state().countdown, 480);
}

// Calls endPlay alone, without the final page, to tell apart what each of the two steps does.
TEST_F(FinalPageTest, EndOfPlayDisarmsTheItemIcons) {
    startNewGame();
    handler([&] { game().endPlay(); });
    for (int item = 1; item <= engine_test::kItems; ++item) {
        SCOPED_TRACE(item);
        EXPECT_FALSE(icon(item)->hasHandler(PointerEventType::Press, "startDrag"));
        EXPECT_FALSE(icon(item)->buttonMode());
    }
    // Play has stopped before any page changes: the room view stays, the timers do not.
    EXPECT_EQ(level()->currentLabel(), "a1");
    wait(2000);
    // Two seconds of play would have scored 14.
    EXPECT_EQ(game().state().score, 0);
}

TEST_F(FinalPageTest, AgainOffersOnlyANewGameAndTheScoreGoesOn) {
    startNewGame();
    wait(2000);
    endOfPlay();
    // Cleared after the end of play, so the check below hears the tap on again_btn alone.
    shell.sounds.clear();

    tap("again_btn");
    EXPECT_EQ(level()->currentLabel(), "PLAYPAGE");
    EXPECT_TRUE(shell.sounds.empty());
    // With the record emptied by the end of play there is nothing to continue: LOADBTN rests on
    // its first frame and tapping it leaves the page as it is.
    EXPECT_EQ(clip("LOADBTN")->currentFrame(), 1);
    tap("LOADBTN");
    EXPECT_EQ(level()->currentLabel(), "PLAYPAGE");

    tap("Play_level");
    EXPECT_EQ(level()->currentLabel(), "a1");
    EXPECT_EQ(game().state().countdown, 480);
    wait(1000);
    // The score carries on, 14 from the first game plus 7 for this second, while the countdown has
    // started over from 480.
    EXPECT_EQ(game().state().score, 21);
    EXPECT_EQ(game().state().countdown, 479);
}

TEST_F(FinalPageTest, NextLevelDropsTheControllerAndAsksForTheNextLevel) {
    startNewGame();
    endOfPlay();
    // Used only before the tap on NextLevel; the tap has the shell drop this level's controller,
    // so the reference shouldn't be used after it.
    engine::LevelController& finished = game();
    // Puts back a saved record and sets both switches after play has ended. The checks below then
    // show that NextLevel clears them itself and doesn't lean on the end of play having done so.
    handler([&] {
        finished.saveGame();
        shell.state.homeConfirmOpen = true;
        shell.state.levelInPlay = true;
    });
    shell.sounds.clear();

    tap("NextLevel");
    // Comparing the whole list proves that level 1 was dropped exactly once.
    EXPECT_EQ(shell.droppedLevels, std::vector<int>{1});
    EXPECT_EQ(shell.levelNextCalls, 1);
    EXPECT_FALSE(shell.state.homeConfirmOpen);
    EXPECT_FALSE(shell.state.levelInPlay);
    EXPECT_EQ(shell.records.open(def.recordName).size(), 0u);
    EXPECT_TRUE(shell.sounds.empty());
}

TEST_F(FinalPageTest, TheRateButtonOnlyClicks) {
    startNewGame();
    endOfPlay();
    shell.sounds.clear();
    tap("rateBtn");
    // Exactly one click, unlike again_btn and NextLevel, which are checked to be silent.
    EXPECT_EQ(shell.sounds, std::vector<std::string>{"Button"});
    EXPECT_EQ(level()->currentLabel(), "FinalPage");
}

// ---- the exit doors under the real shell ----

struct DoorCase {
    // One exit door. The fields are filled by position in kDoors, so their order here must match
    // the rows; the member function in between takes no place in that order.
    const char* name;
    int level;
    // Returns a reference into the level's own table. The tests build the door from this and check
    // it against the written-out numbers, so a wrong number in either shows up.
    const ExitDoorSpec& spec() const { return test_support::levelTables(level).door; }
    // What the level's table says, written out so that the constants are checked too.
    int zoomShot;
    int lockFlag;
    double closingDelayMs;
    int closingFlag;
    int doorFlag;
    // True where a continued game goes back to the room and runs the ad clip again; false where it
    // goes straight to the final page.
    bool adAgainWhenContinued;
};

// Read a row as, for Level2: the lock in zoom shot 19 sets flag 29, the shot closes 120 ms after
// the lock has played out and sets flag 30, and the opening door sets flag 31.
const DoorCase kDoors[] = {
    {"Level1", 1, 26, 30, 300, 32, 33, true},
    {"Level2", 2, 19, 29, 120, 30, 31, false},
    {"Level3", 3, 12, 14, 120, 15, 16, false},
};

void PrintTo(const DoorCase& c, std::ostream* os) { *os << c.name; }

class DoorBench : public ShellBench {
protected:
    // Call this before startNewGame, so that the level is built with the door. The lambda holds
    // its own copy of the spec and makes fresh content on each call, so it doesn't depend on the
    // caller's spec staying alive.
    void useDoor(const ExitDoorSpec& spec) {
        content = [spec] {
            engine::LevelContent c;
            c.zoomShots.push_back(engine::exitDoor(spec));
            return c;
        };
    }
    // The clip paths are built from the zoom shot's number: for 12 the lock is
    // level.Clip1.m12.m12_1, the look from the room is level.Clip1.m12.m12_2, and the door is a
    // child of that look.
    static std::string spot(int n) { return "level.Clip1.m" + std::to_string(n); }
    platform::Clip* lock(int n) const { return clip(spot(n) + ".m" + std::to_string(n) + "_1"); }
    platform::Clip* roomLook(int n) const { return clip(spot(n) + ".m" + std::to_string(n) + "_2"); }
    platform::Clip* door(int n) const { return clip(spot(n) + ".m" + std::to_string(n) + "_2.door"); }
    platform::Clip* adSub() const { return clip("nMc.ins"); }
    // The label helpers give an empty text while the clip doesn't exist, so they can be polled
    // with runUntil before it appears.
    std::string lockLabel(int n) const { return lock(n) ? lock(n)->currentLabel() : std::string(); }
    std::string doorLabel(int n) const { return door(n) ? door(n)->currentLabel() : std::string(); }
    bool onFinalPage() const { return clip("level") && clip("level")->currentLabel() == "FinalPage"; }

    // Opens the door's zoom shot and, where the lock is a closer look, taps into it.
    void openLock(const ExitDoorSpec& spec) {
        tap(spot(spec.zoomShot) + ".m" + std::to_string(spec.zoomShot) + "_2");
        if (spec.subZoom) tap(spot(spec.zoomShot) + ".m" + std::to_string(spec.zoomShot) + "_1.clickmc");
    }
    // A fitting drop of the lock's item, as the drop routine makes it: the lock flag, the
    // input gate shut, the close-up played on from the frame after the one it rests on.
    void dropLockItem(const ExitDoorSpec& spec) {
        // The zoom shot must already be open, through openLock. A failed ASSERT leaves only this
        // function, so callers wrap the call in ASSERT_NO_FATAL_FAILURE to stop as well.
        platform::Clip* l = lock(spec.zoomShot);
        ASSERT_NE(l, nullptr) << "the lock's zoom shot is not open";
        handler([&] {
            game()->setFlag(spec.lockFlag);
            game()->closeInputGate();
            l->gotoAndPlay(l->currentFrame() + 1);
        });
    }
    // From a new game to the door standing open, the end-of-level ad clip running.
    void openDoor(const ExitDoorSpec& spec) {
        openLock(spec);
        ASSERT_NO_FATAL_FAILURE(dropLockItem(spec));
        ASSERT_TRUE(runUntil([&] { return lockLabel(spec.zoomShot) == spec.endLabel; }));
        // The closing delay counts from the lock reaching its end label, so it's waited out only
        // after that. The door then starts by itself and a3 is where it stands open.
        wait(spec.closingDelayMs);
        ASSERT_TRUE(runUntil([&] { return doorLabel(spec.zoomShot) == "a3"; }));
    }
};

// Takes the parameter through WithParamInterface because DoorBench already brings in
// testing::Test, and plain TEST_F tests use DoorBench too. TestWithParam would add a second Test
// base.
class ExitDoorTest : public DoorBench, public ::testing::WithParamInterface<DoorCase> {};

TEST_P(ExitDoorTest, TheLockClosesTheZoomShotAndTheDoorOpensWithArrowsHiddenAndInputShut) {
    const DoorCase& c = GetParam();
    const std::string n = std::to_string(c.zoomShot);
    useDoor(c.spec());
    startNewGame();
    EXPECT_EQ(roomLook(c.zoomShot)->currentLabel(), "a1");
    EXPECT_TRUE(clip("level.RightBtn")->visible());

    openLock(c.spec());
    EXPECT_EQ(game()->state().openZoomShot, c.zoomShot);
    ASSERT_NO_FATAL_FAILURE(dropLockItem(c.spec()));
    ASSERT_TRUE(runUntil([&] { return lockLabel(c.zoomShot) == c.spec().endLabel; }));
    EXPECT_EQ(game()->flag(c.lockFlag), 1);
    EXPECT_FALSE(gateOpen());

    // The zoom shot closes itself once, after its delay.
    wait(c.closingDelayMs - 1);
    EXPECT_EQ(game()->state().openZoomShot, c.zoomShot);
    EXPECT_EQ(game()->flag(c.closingFlag), 0);
    // Completes the delay to the millisecond: with Level1's 300 the shot is still open at 299 and
    // closed at 300, and the closing flag changes with it.
    wait(1);
    EXPECT_EQ(game()->state().openZoomShot, 0);
    EXPECT_EQ(game()->flag(c.closingFlag), 1);

    // The room look shows the door at once, and the door opens: play is over.
    EXPECT_EQ(roomLook(c.zoomShot)->currentLabel(), "a2");
    ASSERT_NE(door(c.zoomShot), nullptr);
    EXPECT_TRUE(door(c.zoomShot)->isPlaying());
    EXPECT_EQ(game()->flag(c.doorFlag), 1);
    EXPECT_FALSE(clip("level.RightBtn")->visible());
    EXPECT_FALSE(clip("level.LeftBtn")->visible());
    EXPECT_FALSE(gateOpen());
    // The level counts as completed as soon as the door starts to open, but stays in play until
    // the final page, so both switches are on at this point.
    EXPECT_TRUE(switches().levelCompleted);
    EXPECT_TRUE(switches().levelInPlay);

    // Open: the end-of-level ad clip runs over the game screen, then the final page.
    ASSERT_TRUE(runUntil([&] { return doorLabel(c.zoomShot) == "a3"; }));
    EXPECT_FALSE(door(c.zoomShot)->isPlaying());
    EXPECT_TRUE(clip("nMc")->visible());
    EXPECT_EQ(clip("nMc")->currentLabel(), "a2");
    ASSERT_NE(adSub(), nullptr);
    EXPECT_TRUE(adSub()->isPlaying());
    EXPECT_TRUE(switches().endOfLevelAdPlaying);
    // The gate, shut since the drop, stays shut through the whole ad clip and opens only with the
    // final page.
    EXPECT_FALSE(gateOpen());
    ASSERT_TRUE(runUntil([&] { return onFinalPage(); }));
    EXPECT_TRUE(gateOpen());
    EXPECT_EQ(clip("nMc")->currentLabel(), "a1");
}

TEST_P(ExitDoorTest, ContinuedAfterTheDoorOpenedTheLevelGoesOnToItsEnd) {
    const DoorCase& c = GetParam();
    useDoor(c.spec());
    startNewGame();
    openLock(c.spec());
    ASSERT_NO_FATAL_FAILURE(dropLockItem(c.spec()));
    ASSERT_TRUE(runUntil([&] { return lockLabel(c.zoomShot) == c.spec().endLabel; }));
    wait(c.closingDelayMs);
    // The door flag is set when the door starts to open, not when it stands open. That is the
    // state the save below has to catch.
    ASSERT_EQ(game()->flag(c.doorFlag), 1);
    // The application goes to the background while the door opens, and is ended there.
    lifecycle.fire(platform::LifecycleEvent::Deactivate);
    // The record's list is indexed by the flag number itself, with no shift by one. If going to
    // the background hadn't saved, the restart would have nothing to continue from.
    ASSERT_EQ(record().get("HIT_ID_ARR")->asList()[c.doorFlag].asNumber(), 1);

    restart();
    enterLevel();
    tap("level.LOADBTN");
    frames(1);
    // Level1 comes back to the room with the door already standing at a3 and the ad clip under
    // way, so the final page has to be waited for. The other two must be on it after a single
    // frame.
    if (c.adAgainWhenContinued) {
        EXPECT_EQ(clip("level")->currentLabel(), "a1");
        EXPECT_EQ(door(c.zoomShot)->currentLabel(), "a3");
        EXPECT_EQ(clip("nMc")->currentLabel(), "a2");
        ASSERT_TRUE(runUntil([&] { return onFinalPage(); }));
    } else {
        EXPECT_TRUE(onFinalPage());
    }
    // Whichever way the game was continued, it ends the same: input open and play over.
    EXPECT_TRUE(gateOpen());
    EXPECT_FALSE(switches().levelInPlay);
}

INSTANTIATE_TEST_SUITE_P(Doors, ExitDoorTest, ::testing::ValuesIn(kDoors),
                         [](const ::testing::TestParamInfo<DoorCase>& info) { return std::string(info.param.name); });

TEST_F(DoorBench, Level3sLockIsACloserLookThatDownLeavesWithoutClosingTheZoomShot) {
    const ExitDoorSpec& spec = test_support::levelTables(3).door;
    useDoor(spec);
    startNewGame();
    // Makes two taps here, since this spec has a closer look: one opens zoom shot 12, the other
    // moves the lock from a1 to a2.
    openLock(spec);
    EXPECT_EQ(lock(12)->currentLabel(), "a2");
    EXPECT_FALSE(lock(12)->child("clickmc"));

    tap("level.DownBtn");
    EXPECT_EQ(lock(12)->currentLabel(), "a1");
    // Down goes back one step only: the lock returns to a1 and the zoom shot stays open.
    EXPECT_EQ(game()->state().openZoomShot, 12);
    // Goes in again because the drop plays on from the frame the lock rests on, and that has to be
    // the closer look's.
    tap(spot(12) + ".m12_1.clickmc");
    EXPECT_EQ(lock(12)->currentLabel(), "a2");

    // After the drop nothing can be touched until the level's end opens the input again.
    ASSERT_NO_FATAL_FAILURE(dropLockItem(spec));
    ASSERT_TRUE(runUntil([&] { return lockLabel(12) == "a3"; }));
    EXPECT_FALSE(game()->roomViews().deeperLook());
    bool everOpen = false;
    ASSERT_TRUE(runUntil([&] {
        // Tested before the gate is sampled, since the gate rightly opens together with the final
        // page; the other way round, that opening would count as a fault.
        if (onFinalPage()) return true;
        everOpen = everOpen || gateOpen();
        return false;
    }));
    EXPECT_FALSE(everOpen);
    EXPECT_TRUE(gateOpen());
}

// ---- both routes to the final page ----

TEST_F(DoorBench, WithoutAdsTheAdClipsEndBringsTheFinalPageAndNextLevelLeaves) {
    useDoor(test_support::levelTables(1).door);
    startNewGame();
    ASSERT_NO_FATAL_FAILURE(openDoor(test_support::levelTables(1).door));
    ASSERT_TRUE(runUntil([&] { return onFinalPage(); }));
    const int score = game()->state().score;
    EXPECT_EQ(clip("level.total_txt")->text(), std::to_string(score));
    EXPECT_TRUE(switches().endOfLevelAdPlaying);  // no continuation will clear it

    wait(3000);
    EXPECT_TRUE(onFinalPage());
    // Three more seconds of play would have added 21, so an equal score shows that the timers have
    // stopped.
    EXPECT_EQ(game()->state().score, score);

    tap("level.NextLevel");
    EXPECT_EQ(screen(), "a4");
    // The controller is gone after NextLevel, so game() must not be dereferenced from here on.
    EXPECT_EQ(game(), nullptr);
    EXPECT_EQ(record().size(), 0u);
}

TEST_F(DoorBench, BothRoutesShowTheFinalPageWithTheScoreOfTheFirst) {
    useDoor(test_support::levelTables(1).door);
    startNewGame(platform::AdMode::NoFill);
    ASSERT_NO_FATAL_FAILURE(openDoor(test_support::levelTables(1).door));
    // The ad clip's end comes first; the request it made at its a3 is answered later.
    ASSERT_TRUE(runUntil([&] { return onFinalPage(); }));
    // Still set, so the ad request hasn't been answered and the second route is yet to come.
    // Without this the rest of the test would prove nothing.
    ASSERT_TRUE(switches().endOfLevelAdPlaying);
    const int score = game()->state().score;

    wait(1500);
    // The switch going off is the sign that the late answer has arrived; the checks after it show
    // that it changed neither the page nor the score.
    EXPECT_FALSE(switches().endOfLevelAdPlaying);
    EXPECT_TRUE(onFinalPage());
    EXPECT_EQ(game()->state().score, score);
    EXPECT_EQ(clip("level.total_txt")->text(), std::to_string(score));
    EXPECT_FALSE(switches().endOfLevelAdShown);
    EXPECT_TRUE(clip("nMc")->visible());
    EXPECT_TRUE(gateOpen());
}

TEST_F(DoorBench, AnInterstitialOnScreenHoldsTheAdClipAndTheContinuationBringsTheFinalPage) {
    useDoor(test_support::levelTables(1).door);
    startNewGame(platform::AdMode::Fill);
    wait(500);  // the interstitial has loaded
    ASSERT_NO_FATAL_FAILURE(openDoor(test_support::levelTables(1).door));
    ASSERT_TRUE(runUntil([&] { return ads.fullScreenShowing(); }));
    ASSERT_TRUE(runUntil([&] { return onFinalPage(); }, 120));
    // The final page is reached behind the interstitial, and the cleared switch shows that the
    // continuation has already run by then.
    EXPECT_TRUE(ads.fullScreenShowing());
    EXPECT_FALSE(switches().endOfLevelAdPlaying);
    const int score = game()->state().score;

    // Closing the interstitial must not bring about a second end: page, score and ad clip stay as
    // they were.
    ads.closeFullScreen();
    wait(2000);
    EXPECT_TRUE(onFinalPage());
    EXPECT_EQ(game()->state().score, score);
    EXPECT_TRUE(clip("nMc")->visible());
}

TEST_F(DoorBench, ALateSecondRouteDoesNotEndANewGameStartedFromTheFinalPage) {
    useDoor(test_support::levelTables(1).door);
    startNewGame(platform::AdMode::NoFill);
    ASSERT_NO_FATAL_FAILURE(openDoor(test_support::levelTables(1).door));
    ASSERT_TRUE(runUntil([&] { return onFinalPage(); }));
    // Makes sure the late route is still pending when the new game starts, since that overlap is
    // what is being tested.
    ASSERT_TRUE(switches().endOfLevelAdPlaying);
    const int score = game()->state().score;

    tap("level.again_btn");
    tap("level.Play_level");
    ASSERT_EQ(clip("level")->currentLabel(), "a1");
    wait(2000);  // the late route has come and gone
    EXPECT_FALSE(switches().endOfLevelAdPlaying);
    EXPECT_EQ(clip("level")->currentLabel(), "a1");
    EXPECT_TRUE(switches().levelInPlay);
    // Two seconds at 7 points make the 14. Had the late route ended the new game, its timers would
    // have stopped short of this.
    EXPECT_EQ(game()->state().score, score + 14);

    // The door of the new game still ends it.
    ASSERT_NO_FATAL_FAILURE(openDoor(test_support::levelTables(1).door));
    ASSERT_TRUE(runUntil([&] { return onFinalPage(); }));
    // Compared with the live score, not the one stored above, because the second game has gone on
    // adding to it.
    EXPECT_EQ(clip("level.total_txt")->text(), std::to_string(game()->state().score));
}

}  // namespace
