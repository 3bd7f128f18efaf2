// The scenario language's switch names, each answering the one part of the shell's state it
// stands for, and the access a level and the ad service have to that state.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "shell/shell_state.h"

namespace {

using shell::ShellState;

// One row of kSwitches: set changes the single part of a ShellState that name is expected to
// report.
struct SwitchCase {
    const char* name;
    std::function<void(ShellState&)> set;
};

// The names do not always match the fields: isBackground reports the exit dialog, while
// GAME_DEACTIVE reports the background. LevelAdShow is a video on screen, but with a number after
// it, as in LevelAdShow2, it tells whether that level is unlocked.
const std::vector<SwitchCase> kSwitches{
    {"GAME_ONCE", [](ShellState& s) { s.bannerCreated = true; }},
    {"onLoaderStart", [](ShellState& s) { s.loaderPastStart = true; }},
    {"GAME_STARTED", [](ShellState& s) { s.levelInPlay = true; }},
    {"HOME_PRESSED", [](ShellState& s) { s.homeConfirmOpen = true; }},
    {"HINT_PRESSED", [](ShellState& s) { s.hintRequested = true; }},
    {"gameInterPause", [](ShellState& s) { s.pausedForNetwork = true; }},
    {"GAME_DEACTIVE", [](ShellState& s) { s.inBackground = true; }},
    {"isBackground", [](ShellState& s) { s.exitDialogOpen = true; }},
    {"BackPressed", [](ShellState& s) { s.backKeyUnanswered = true; }},
    {"LoadOnce", [](ShellState& s) { s.loaderFrozenByExitDialog = true; }},
    {"OnLoaderComplete", [](ShellState& s) { s.loaderFrozenByDeactivation = true; }},
    {"ExitAdShow", [](ShellState& s) { s.exitDialogAwaitsAd = true; }},
    {"LevelCompletbg", [](ShellState& s) { s.levelCompleted = true; }},
    {"FinalAdShow", [](ShellState& s) { s.endOfLevelAdPlaying = true; }},
    {"adIsshowed", [](ShellState& s) { s.endOfLevelAdShown = true; }},
    {"OnAdComplete", [](ShellState& s) { s.interstitialReloadDue = true; }},
    {"addisposed", [](ShellState& s) { s.interstitialDisposed = true; }},
    {"LevelAdShow", [](ShellState& s) { s.rewardedVideoOnScreen = true; }},
    {"LevelAdShow2", [](ShellState& s) { s.unlockedLevels.insert(2); }},
    {"LevelAdShow3", [](ShellState& s) { s.unlockedLevels.insert(3); }},
};

TEST(ShellStateTest, EverySwitchNameAnswersItsOwnPartOfTheStateAndNoOther) {
    for (const SwitchCase& set : kSwitches) {
        ShellState state;
        set.set(state);
        // Every name is asked after every single change, so two names sharing a field, or a field
        // that starts out true, would fail here. An empty answer fails too, since an empty
        // optional equals neither true nor false.
        for (const SwitchCase& asked : kSwitches)
            EXPECT_EQ(state.switchNamed(asked.name), std::string(asked.name) == set.name)
                << asked.name << " after setting what " << set.name << " names";
    }
}

TEST(ShellStateTest, ANameThatIsNoSwitchHasNoAnswer) {
    const ShellState state;
    // Names match by exact case, and level 1 has no unlock switch because it needs no unlocking.
    for (const char* name : {"", "game_started", "LevelAdShow1", "Obj1", "LEVEL_NUM"})
        EXPECT_FALSE(state.switchNamed(name).has_value()) << name;
}

TEST(ShellStateTest, LevelOneIsAlwaysOpenAndOthersOnceUnlocked) {
    ShellState state;
    EXPECT_TRUE(state.levelOpen(1));
    EXPECT_FALSE(state.levelOpen(2));
    // Level 0 stays closed, so the rule is not simply "up to level 1".
    EXPECT_FALSE(state.levelOpen(0));
    state.unlockedLevels.insert(2);
    EXPECT_TRUE(state.levelOpen(2));
    EXPECT_FALSE(state.levelOpen(3));
}

TEST(ShellStateTest, ThePlayClockStopsForEachThingThatHoldsPlay) {
    // The first four rows raise a flag; the last one lowers levelInPlay, which the loop below has
    // raised.
    const std::vector<std::pair<const char*, std::function<void(ShellState&)>>> holds{
        {"hint", [](ShellState& s) { s.hintRequested = true; }},
        {"background", [](ShellState& s) { s.inBackground = true; }},
        {"home confirmation", [](ShellState& s) { s.homeConfirmOpen = true; }},
        {"network pause", [](ShellState& s) { s.pausedForNetwork = true; }},
        {"no level in play", [](ShellState& s) { s.levelInPlay = false; }},
    };
    for (const auto& [what, hold] : holds) {
        ShellState state;
        state.levelInPlay = true;
        shell::LevelSwitchAccess level(state);
        // The clock must run before the hold is applied, otherwise the later check would pass for
        // the wrong reason. The same access object is asked both times, so it has to read the
        // state as it is now, not as it was when constructed.
        EXPECT_TRUE(level.playClockRuns());
        hold(state);
        EXPECT_FALSE(level.playClockRuns()) << what;
    }
}

TEST(ShellStateTest, TheAdServiceTakesEachReloadMarkOnce) {
    ShellState state;
    shell::AdSwitchAccess ads(state);
    // A disposal raises two marks, and each is taken separately: taking the reload leaves the
    // disposal mark standing. The second take of each returns false because the first one cleared
    // it.
    ads.interstitialDisposed();
    EXPECT_TRUE(state.interstitialDisposed);
    EXPECT_TRUE(state.interstitialReloadDue);
    EXPECT_TRUE(ads.takeReloadDue());
    EXPECT_FALSE(ads.takeReloadDue());
    EXPECT_TRUE(ads.takeDisposal());
    EXPECT_FALSE(ads.takeDisposal());
    ads.interstitialRequested();
    EXPECT_FALSE(state.interstitialDisposed) << "a request marks a reload, not a disposal";
    EXPECT_TRUE(ads.takeReloadDue());
}

TEST(ShellStateTest, InterstitialsAreHeldBackByTheExitDialogAndTheBackground) {
    ShellState state;
    shell::AdSwitchAccess ads(state);
    EXPECT_FALSE(ads.interstitialsHeldBack());
    state.exitDialogOpen = true;
    EXPECT_TRUE(ads.interstitialsHeldBack());
    // Each flag is lowered before the next is raised, so each result belongs to one flag alone.
    state.exitDialogOpen = false;
    state.inBackground = true;
    EXPECT_TRUE(ads.interstitialsHeldBack());
    state.inBackground = false;
    state.backKeyUnanswered = true;
    EXPECT_FALSE(ads.interstitialsHeldBack()) << "the shell's own points check the back key";
}

}  // namespace
