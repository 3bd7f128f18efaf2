// Home with its confirmation, the walkthrough hint and the connectivity pop-up over a level
// in play.
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "shell_bench.h"
#include "test_support.h"

namespace {

using engine_test::EngineFixture;
using Strings = std::vector<std::string>;

// ---- home ----

using HomeTest = EngineFixture;

TEST_F(HomeTest, ConfirmationHoldsScoreAndCountdownUntilNo) {
    startNewGame();
    // Every room view binds the overlay buttons again; each keeps a single registration.
    tap("RightBtn");
    // Going right and back left enters two more views. If each left a registration behind, the
    // single tap on HOME_BTN below would sound "Button" more than once.
    tap("LeftBtn");
    shell.sounds.clear();

    tap("HOME_BTN");
    EXPECT_TRUE(shell.state.homeConfirmOpen);
    EXPECT_TRUE(clip("HomeMc")->visible());
    EXPECT_EQ(shell.sounds, Strings{"Button"});
    // Play earns 7 points and takes 1 from the countdown each second. Three seconds pass below
    // with the confirmation open, and neither value may move.
    const int score = game().state().score, time = game().state().countdown;
    wait(3000);
    EXPECT_EQ(game().state().score, score);
    EXPECT_EQ(game().state().countdown, time);

    tap("HomeMc.hmeNoBtn");
    EXPECT_FALSE(shell.state.homeConfirmOpen);
    EXPECT_FALSE(clip("HomeMc")->visible());
    EXPECT_EQ(shell.sounds, (Strings{"Button", "Button"}));
    wait(2000);
    // Two seconds give 2 x 7 points and take 2 from the countdown; the three held seconds are not
    // made up for.
    EXPECT_EQ(game().state().score, score + 14);
    EXPECT_EQ(game().state().countdown, time - 2);
}

// The controller talks to the shell that created it, even where another shell stands on
// the same root clip.
TEST_F(HomeTest, YesGoesToTheShellThatCreatedTheController) {
    const auto otherDir = test_support::freshDataDir("other_shell");
    // The second shell shares the stage and the root clip but has a data directory of its own, so
    // a record written through the wrong shell would turn up in its store.
    engine_test::FakeShell other(stage, rootClip.get(), otherDir);
    startNewGame();
    shell.sounds.clear();
    tap("HOME_BTN");
    tap("HomeMc.hmeYesBtn");

    EXPECT_EQ(shell.droppedLevels, std::vector<int>{1});
    EXPECT_EQ(shell.sounds, (Strings{"Button", "Button"}));
    // A complete record has 17 keys; one that was never written has none, as the other shell shows
    // below.
    EXPECT_EQ(shell.records.open(def.recordName).size(), 17u);
    EXPECT_TRUE(other.droppedLevels.empty());
    EXPECT_TRUE(other.sounds.empty());
    EXPECT_EQ(other.records.open(def.recordName).size(), 0u);
    // The overload with an error code keeps a failed clean-up from throwing out of the test.
    std::error_code ec;
    std::filesystem::remove_all(otherDir, ec);
}

TEST_F(HomeTest, YesWritesTheRecordBeforeTheControllerIsDropped) {
    startNewGame();
    // Still read after the drop at the end of the test, so the fixture's drop has to leave the
    // object alive that long.
    engine::LevelController& level = game();
    handler([&] { level.setFlag(4); });
    wait(2000);
    shell.sounds.clear();
    tap("HOME_BTN");

    // What stands when the shell is asked to drop the controller.
    std::size_t recordKeys = 0;
    // These start at the opposite of what is expected, as recordKeys does at 0, so a hook that is
    // never called fails the test.
    bool homeShown = true, homePressed = false;
    auto drop = shell.onDrop;
    // Wraps the fixture's own drop: it looks first and passes the call on last, so the values are
    // those from before the drop.
    shell.onDrop = [&](int k) {
        recordKeys = shell.records.open(def.recordName).size();
        homeShown = clip("HomeMc")->visible();
        homePressed = shell.state.homeConfirmOpen;
        drop(k);
    };
    tap("HomeMc.hmeYesBtn");

    EXPECT_EQ(shell.droppedLevels, std::vector<int>{1});
    EXPECT_EQ(recordKeys, 17u);
    EXPECT_FALSE(homeShown);
    // At the drop the confirmation's clip is already hidden while its switch is still set; the
    // switch is clear once the tap is over.
    EXPECT_TRUE(homePressed);
    EXPECT_FALSE(shell.state.homeConfirmOpen);
    EXPECT_FALSE(shell.state.levelInPlay);
    EXPECT_EQ(shell.sounds, (Strings{"Button", "Button"}));
    platform::Record& saved = shell.records.open(def.recordName);
    EXPECT_EQ(saved.get("Score")->asNumber(), 14);
    // Index 4 is flag 4, since slot 0 of the list is a placeholder.
    EXPECT_EQ(saved.get("HIT_ID_ARR")->asList()[4].asNumber(), 1);

    // The dropped controller hears nothing more: no ticks, no network changes.
    shell.network.setUp(false);
    wait(3000);
    // The two seconds before Home gave 14; three more ticks would have made it 35.
    EXPECT_EQ(level.state().score, 14);
    EXPECT_FALSE(shell.state.pausedForNetwork);
}

// ---- connectivity ----

class ConnectivityTest : public EngineFixture {
protected:
    // Also false when no clip of that name is found, so a test can ask before the pop-up has ever
    // been there.
    bool popUpShown() const { return clip("popUp") && clip("popUp")->visible(); }
};

TEST_F(ConnectivityTest, WithoutConnectionPlayPausesAtOnceAndThePopUpComesASecondLater) {
    shell.network.setUp(false);
    start();
    EXPECT_FALSE(shell.state.pausedForNetwork);

    tap("Play_level");
    EXPECT_TRUE(shell.state.pausedForNetwork);
    EXPECT_FALSE(popUpShown());
    const int stops = shell.sound.stops();
    // Waiting 999 ms and then 1 ms pins the delay to exactly one second.
    wait(999);
    EXPECT_FALSE(popUpShown());
    wait(1);
    EXPECT_TRUE(popUpShown());
    EXPECT_GT(shell.sound.stops(), stops);
    wait(3000);
    EXPECT_EQ(game().state().score, 0);
    // Four seconds after the tap on Play_level the countdown still stands at its start of 480, and
    // no points have come in.
    EXPECT_EQ(game().state().countdown, 480);
}

TEST_F(ConnectivityTest, TheStartPageIsNeverPaused) {
    startNewGame();
    // Ends the level and goes back by way of the final page, so this start page follows a finished
    // game.
    handler([&] {
        game().endPlay();
        game().showFinalPage();
    });
    tap("again_btn");
    ASSERT_EQ(level()->currentLabel(), "PLAYPAGE");

    shell.network.setUp(false);
    // Longer than the one-second delay, so a pop-up step wrongly started on this page would have
    // come due.
    wait(1500);
    EXPECT_FALSE(shell.state.pausedForNetwork);
    tap("Play_level");
    EXPECT_TRUE(shell.state.pausedForNetwork);
}

TEST_F(ConnectivityTest, ConnectionBackEndsThePauseAndRenewsTheBanner) {
    shell.network.setUp(false);
    startNewGame();
    wait(1000);
    ASSERT_TRUE(popUpShown());
    const int resets = shell.soundResets;

    shell.network.setUp(true);
    EXPECT_FALSE(popUpShown());
    EXPECT_FALSE(shell.state.pausedForNetwork);
    // Coming back from a pause replaces the banner: one destroyed, one shown.
    EXPECT_EQ(shell.adsDestroyed, 1);
    EXPECT_EQ(shell.bannersShown, 1);
    EXPECT_EQ(shell.soundResets, resets + 1);
    const int score = game().state().score;
    wait(1000);
    EXPECT_EQ(game().state().score, score + 7);

    // Connected and not paused: the banner is left alone.
    shell.network.setUp(true);
    EXPECT_EQ(shell.adsDestroyed, 1);
    // The sound is reset on this report too, although nothing was paused, hence 2 above the
    // starting count.
    EXPECT_EQ(shell.soundResets, resets + 2);
}

TEST_F(ConnectivityTest, AConnectionWithinTheSecondKeepsThePopUpAwayAndPlayRunning) {
    shell.network.setUp(false);
    startNewGame();
    wait(500);
    shell.network.setUp(true);
    EXPECT_FALSE(shell.state.pausedForNetwork);
    EXPECT_FALSE(popUpShown());

    // The pending step finds the connection back and shows nothing.
    wait(500);
    EXPECT_FALSE(popUpShown());
    EXPECT_FALSE(shell.state.pausedForNetwork);
    wait(1000);
    // Ticks fall 1000 and 2000 ms after play began. The pause lasted from 0 to 500 ms and covered
    // neither, so both count: 2 x 7.
    EXPECT_EQ(game().state().score, 14);
    // Lost again after a reconnect within the second: the first step finds no connection
    // and shows the pop-up.
    shell.network.setUp(false);
    wait(1000);
    EXPECT_TRUE(popUpShown());
}

TEST_F(ConnectivityTest, EveryRoomViewHidesThePopUpAndShowsItAgainASecondLater) {
    shell.network.setUp(false);
    startNewGame();
    wait(1000);
    ASSERT_TRUE(popUpShown());

    // The arrow still works while play is paused. Entering the view hides the pop-up but keeps the
    // pause, and the one-second delay starts over.
    tap("RightBtn");
    ASSERT_EQ(level()->currentLabel(), "a2");
    EXPECT_FALSE(popUpShown());
    EXPECT_TRUE(shell.state.pausedForNetwork);
    wait(999);
    EXPECT_FALSE(popUpShown());
    wait(1);
    EXPECT_TRUE(popUpShown());
}

TEST_F(ConnectivityTest, ThePopUpsButtonEndsTheApplicationWithoutWritingTheRecord) {
    shell.network.setUp(false);
    startNewGame();
    wait(1000);
    shell.sounds.clear();

    tap("popUp.okBtn");
    EXPECT_TRUE(shell.lifecycle.ended());
    EXPECT_EQ(shell.sounds, Strings{"Button"});
    // Unlike Yes on the home confirmation, which writes all 17 keys, this way out leaves the
    // record empty.
    EXPECT_EQ(shell.records.open(def.recordName).size(), 0u);
}

// ---- under the real shell ----

using shell_bench::ShellBench;

TEST_F(ShellBench, HomeYesLeavesForTheLevelSelectPageAndContinueRestoresTheLevel) {
    startNewGame();
    handler([&] { game()->setFlag(4); });
    wait(2000);
    tap("level.HOME_BTN");
    tap("level.HomeMc.hmeYesBtn");

    EXPECT_EQ(screen(), "a4");
    EXPECT_EQ(game(), nullptr);
    EXPECT_FALSE(switches().homeConfirmOpen);
    EXPECT_FALSE(switches().levelInPlay);
    EXPECT_EQ(record().get("Score")->asNumber(), 14);

    // The controller is gone once its handler has ended; what it registered with the
    // network must not reach it.
    wait(100);
    network.connect(false);
    EXPECT_FALSE(switches().pausedForNetwork);

    // The connection comes back before the level is entered again, since play without one would
    // pause at once.
    network.connect(true);
    enterLevel();
    tap("level.LOADBTN");
    ASSERT_NE(game(), nullptr);
    EXPECT_EQ(clip("level")->currentLabel(), "a1");
    EXPECT_EQ(game()->state().score, 14);
    EXPECT_EQ(game()->flag(4), 1);
}

TEST_F(ShellBench, HintOpensTheWalkthroughOfTheLevelInPlayWithoutPausing) {
    startNewGame();
    const int plays = sound.plays();
    tap("level.HINT_BTN");

    EXPECT_EQ(browser.lastUrl(), shell::builtLevelSettings(1).walkthroughAddress);
    // The switch is clear again by the end of the tap, so the request does not linger.
    EXPECT_FALSE(switches().hintRequested);
    EXPECT_EQ(sound.plays(), plays + 1);
    wait(2000);
    EXPECT_EQ(game()->state().score, 14);
}

// The game's own page opens at the step reached, taken from the level's state when the hint
// is tapped; an outside address, which knows no steps, opens as it is set.
TEST_F(ShellBench, HintOpensItsOwnPageAtTheStepReached) {
    settings.levels[0].walkthroughAddress = "https://example.org/room-1.html";
    // Step 1 lists 4, step 2 lists 5 and step 3 lists nothing. The first step not yet done is the
    // one opened: with neither flag set it is 1, flag 4 moves it to 2 and flag 5 to 3.
    settings.levels[0].walkthroughSteps = {{1, 0, {{4}, {}, {}}}, {2, 8.5, {{5}, {}, {}}}, {3, 12, {}}};
    for (bool ownPage : {true, false}) {
        SCOPED_TRACE(ownPage ? "own page" : "outside address");
        settings.levels[0].ownWalkthroughPage = ownPage;
        // The restart comes after the settings are changed, and Play_level then begins a new game,
        // so flags set in the first pass do not carry into the second.
        restart(platform::AdMode::Unsupported);
        enterLevel();
        tap("level.Play_level");
        tap("level.HINT_BTN");
        EXPECT_EQ(browser.lastUrl(), settings.levels[0].walkthroughAddress + (ownPage ? "#step-1" : ""));
        game()->setFlag(4);
        tap("level.HINT_BTN");
        EXPECT_EQ(browser.lastUrl(), settings.levels[0].walkthroughAddress + (ownPage ? "#step-2" : ""));
        game()->setFlag(5);
        tap("level.HINT_BTN");
        EXPECT_EQ(browser.lastUrl(), settings.levels[0].walkthroughAddress + (ownPage ? "#step-3" : ""));
        tap("level.HOME_BTN");
        tap("level.HomeMc.hmeYesBtn");
    }
}

struct WalkCase {
    const char* name;
    bool connectedBefore;
    // Whether interfaces can be listed at all; a list that is offered may still be empty.
    bool offersList;
    std::vector<platform::NetworkInterfaceInfo> links;
    bool connectedAfter;
};

void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }

// ShellBench is already a test fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class InterfaceWalkTest : public ShellBench, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(InterfaceWalkTest, DecidesWhetherPlayIsPaused) {
    const WalkCase& c = GetParam();
    startNewGame();
    network.connect(c.connectedBefore);
    ASSERT_EQ(switches().pausedForNetwork, !c.connectedBefore);

    // The list has to be in place before change() reports, as the result is checked right after
    // it.
    network.offersList = c.offersList;
    network.links = c.links;
    network.change();
    EXPECT_EQ(game()->overlays().hasWifi(), c.connectedAfter);
    EXPECT_FALSE(game()->overlays().hasMobile());
    EXPECT_EQ(switches().pausedForNetwork, !c.connectedAfter);
}

// Without a list, or with an empty one, there is nothing to go by and the earlier state stands.
// With entries, one active interface is enough and none means no connection. For wlan0 active and
// then eth0 inactive the answer is true; a walk that let the last entry decide would say false.
INSTANTIATE_TEST_SUITE_P(
    Connectivity, InterfaceWalkTest,
    ::testing::Values(
        WalkCase{"NoListKeepsAConnection", true, false, {}, true},
        WalkCase{"NoListKeepsNoConnection", false, false, {}, false},
        WalkCase{"AnEmptyListKeepsAConnection", true, true, {}, true},
        WalkCase{"AnEmptyListKeepsNoConnection", false, true, {}, false},
        WalkCase{"AnActiveInterfaceAfterInactiveOnes", false, true, {{"lo", false}, {"eth0", false}, {"wlan0", true}}, true},
        WalkCase{"TheFirstActiveInterfaceEndsTheWalk", false, true, {{"wlan0", true}, {"eth0", false}}, true},
        WalkCase{"OnlyInactiveInterfaces", true, true, {{"lo", false}, {"wlan0", false}}, false}),
    [](const ::testing::TestParamInfo<WalkCase>& info) { return std::string(info.param.name); });

}  // namespace
