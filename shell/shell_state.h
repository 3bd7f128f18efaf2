#pragma once
// Everything the app shell keeps for the length of a run. All of it starts false (no level
// unlocked) at every start of the application; none of it is stored on the device.
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "ads/ad_switches.h"
#include "engine/shell_access.h"

namespace shell {

struct ShellState {
    // Start-up and screens.
    bool bannerCreated = false;    // the banner has been created in this run
    bool loaderPastStart = false;  // the loader passed its start: the back key opens the exit dialog
    // Play, as the level sets it.
    bool levelInPlay = false;
    bool homeConfirmOpen = false;
    bool hintRequested = false;
    bool pausedForNetwork = false;
    // Activation, back key and exit dialog.
    bool inBackground = false;
    bool exitDialogOpen = false;
    bool backKeyUnanswered = false;           // a back, menu or search key not yet answered in the dialog
    bool loaderFrozenByExitDialog = false;
    bool loaderFrozenByDeactivation = false;
    bool exitDialogAwaitsAd = false;          // the dialog opens once the interstitial asked for has had its turn
    // Level completion and its ad.
    bool levelCompleted = false;              // the exit door is open
    bool endOfLevelAdPlaying = false;
    bool endOfLevelAdShown = false;
    // Ad bookkeeping.
    bool interstitialReloadDue = false;
    bool interstitialDisposed = false;
    bool rewardedVideoOnScreen = false;
    // Levels unlocked in this run besides level 1, which is always open.
    std::set<int> unlockedLevels;

    bool levelOpen(int level) const { return level == 1 || unlockedLevels.count(level) > 0; }
    // The shell's own points ask for an interstitial only with no exit dialog open or on its
    // way and the application in front.
    bool mayAskForInterstitial() const { return !exitDialogOpen && !backKeyUnanswered && !inBackground; }
    // A switch by its name in the scenario language ("GAME_STARTED", "LevelAdShow2", ...);
    // none for a name that is no switch.
    std::optional<bool> switchNamed(const std::string& name) const;
};

// What a level may read and set of the shell's state.
class LevelSwitchAccess final : public engine::LevelSwitches {
public:
    explicit LevelSwitchAccess(ShellState& state) : s_(state) {}

    bool levelInPlay() const override { return s_.levelInPlay; }
    bool homeConfirmOpen() const override { return s_.homeConfirmOpen; }
    bool pausedForNetwork() const override { return s_.pausedForNetwork; }
    bool playClockRuns() const override {
        return s_.levelInPlay && !s_.hintRequested && !s_.inBackground && !s_.homeConfirmOpen && !s_.pausedForNetwork;
    }
    void setLevelInPlay(bool inPlay) override { s_.levelInPlay = inPlay; }
    void setHomeConfirmOpen(bool open) override { s_.homeConfirmOpen = open; }
    void requestHint() override { s_.hintRequested = true; }
    void setPausedForNetwork(bool paused) override { s_.pausedForNetwork = paused; }
    void setLevelCompleted(bool completed) override { s_.levelCompleted = completed; }
    void allowEndOfLevelAd() override { s_.endOfLevelAdShown = false; }

private:
    ShellState& s_;
};

// What the ad service may read and set of the shell's state.
class AdSwitchAccess final : public ads::AdSwitches {
public:
    explicit AdSwitchAccess(ShellState& state) : s_(state) {}

    bool interstitialsHeldBack() const override { return s_.exitDialogOpen || s_.inBackground; }
    void interstitialRequested() override { s_.interstitialReloadDue = true; }
    void interstitialDisposed() override { s_.interstitialDisposed = s_.interstitialReloadDue = true; }
    bool takeReloadDue() override { return take(s_.interstitialReloadDue); }
    bool takeDisposal() override { return take(s_.interstitialDisposed); }
    void setRewardedVideoOnScreen(bool onScreen) override { s_.rewardedVideoOnScreen = onScreen; }

private:
    static bool take(bool& mark) { return std::exchange(mark, false); }
    ShellState& s_;
};

}  // namespace shell
