// What the screen flow does 700 ms after a taken interstitial request, and the
// end-of-level ad clip that plays over the game screen when a door opens.
#include "platform/runtime/label_binding.h"
#include "shell/app_shell.h"

namespace shell {

// Called back by the ads, and serves two waits: the loader on its ad label, which leads to the
// play page, and a leave request in a level, which leads to the exit dialog. The screen tells them
// apart, so at most one applies.
void AppShell::continueScreenFlow() {
    services_.log.write("PlayGoFun");
    const std::optional<Screen> shown = screen();
    platform::Clip* loader = rootChild("mainloadmc");
    if (shown == Screen::Loading && state_.loaderPastStart && loader &&
        loader->currentLabel() == loaderLabels::kAdRequest) {
        services_.log.write("PlayGoFun came 1st");
        services_.stage.timers().delay(owner_, 700, [this] {
            state_.interstitialReloadDue = false;
            // The loader is no longer needed, so a later onReturn() must not set it playing again.
            state_.loaderFrozenByDeactivation = false;
            // Only the loading screen gives way to the play page: if the loader got there
            // first, the player may already be further on, even in a level.
            if (screen() == Screen::Loading) show(Screen::PlayPage);
        });
    }
    if (shown == Screen::Game && state_.exitDialogAwaitsAd) {
        services_.log.write("PlayGoFun came 2nd");
        // Cleared now, not in the timer, so a second call within the 500 ms does not open the
        // dialog twice.
        state_.exitDialogAwaitsAd = false;
        state_.interstitialReloadDue = false;
        services_.stage.timers().delay(owner_, 500, [this] { openExitDialog(); });
    }
}

void AppShell::continueLevelEnd() {
    services_.log.write("FinalPlayGoFun");
    if (screen() != Screen::Game || !state_.endOfLevelAdPlaying) return;
    // The playing flag stays set during this wait, so a leave request in that time opens the
    // dialog without asking for another ad.
    services_.stage.timers().delay(owner_, 700, [this] {
        state_.endOfLevelAdShown = true;
        if (platform::Clip* endAd = endAdClip_.get()) {
            endAd->setVisible(false);
            endAd->gotoAndStop(endAdLabels::kHidden);
        }
        state_.interstitialReloadDue = false;
        state_.loaderFrozenByDeactivation = false;
        state_.endOfLevelAdPlaying = false;
        // The same two calls endAdInnerEnds() makes when the clip runs to its end. The controller
        // can be null if the level has been dropped meanwhile.
        if (auto* level = controllerOf(chosenLevel_)) {
            level->endPlay();
            level->showFinalPage();
        }
    });
}

void AppShell::bindEndOfLevelAd() {
    endAdClip_ = rootChild("nMc");
    platform::Clip* endAd = endAdClip_.get();
    if (!endAd) return;
    // Parked before the labels are bound, so the clip waits hidden until it is sent to its showing
    // label.
    endAd->gotoAndStop(endAdLabels::kHidden);
    platform::bindLabels(endAd, owner_,
                         {{endAdLabels::kHidden, [this] { endAdHides(); }},
                          {endAdLabels::kShowing, [this] { endAdShows(); }}});
}

void AppShell::endAdHides() { endAdClip_.gotoAndStop(endAdLabels::kHidden); }

void AppShell::endAdShows() {
    endAdClip_.gotoAndStop(endAdLabels::kShowing);
    // After an ad has been shown, the inner clip is not bound again, so its labels ask for no
    // further ad from here.
    if (state_.endOfLevelAdShown) return;
    endAdInnerClip_ = endAdClip_.child("ins");
    platform::bindLabels(endAdInnerClip_.get(), owner_,
                         {{endAdLabels::kInnerResting, [this] { endAdInnerRests(); }},
                          {endAdLabels::kInnerStarts, [this] { endAdInnerStarts(); }},
                          {endAdLabels::kInnerAdRequest, [this] { endAdInnerAsksForAd(); }},
                          {endAdLabels::kInnerEnd, [this] { endAdInnerEnds(); }}});
}

void AppShell::endAdInnerRests() { endAdInnerClip_.gotoAndStop(endAdLabels::kInnerResting); }

void AppShell::endAdInnerStarts() {
    // The gate stays shut while the inner clip plays; endAdInnerEnds() opens it at the clip's last
    // label.
    closeInputGate();
    state_.endOfLevelAdPlaying = true;
    endAdInnerClip_.play();
}

void AppShell::endAdInnerAsksForAd() {
    // If no request is made, nothing here stops the clip, and it plays on towards kInnerEnd, where
    // the level is finished without an ad.
    if (state_.mayAskForInterstitial()) ads_.requestInterstitial();
}

void AppShell::endAdInnerEnds() {
    openInputGate();
    endAdInnerClip_.gotoAndStop(endAdLabels::kInnerEnd);
    endAdClip_.gotoAndStop(endAdLabels::kHidden);
    // The end clip is hidden first, so the final page is not shown beneath it.
    if (auto* level = controllerOf(chosenLevel_)) {
        level->endPlay();
        level->showFinalPage();
    }
    ads_.finishInterstitialTurn();
}

}  // namespace shell
