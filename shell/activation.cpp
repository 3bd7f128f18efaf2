// Activation, deactivation, the back key and the exit dialog.
#include "shell/app_shell.h"

namespace shell {

using platform::PointerEvent;

namespace {

// The stretch of the transition clip that going to the background freezes: frames 2 to 75 of
// its input-opening label.
bool inTransitionsFreezingStretch(const platform::Clip* transition) {
    // Both the label and the frame have to fit: on this label, frame 1 or 76 is not frozen, and no
    // other label is.
    if (!transition || transition->currentLabel() != transitionLabels::kOpensInput) return false;
    return transition->currentFrame() >= 2 && transition->currentFrame() <= 75;
}

}  // namespace

void AppShell::onActivate() { services_.lifecycle.keepAwake(true); }

// Removes itself on the first call, so later invoke events do nothing. The name must be the one
// start() registered.
void AppShell::onInvoke() { services_.lifecycle.off(platform::LifecycleEvent::Invoke, "onInvoke"); }

// Stops the clips that would otherwise run on unseen, and saves the level in play, since the app
// may not come back from the background.
void AppShell::onDeactivate() {
    state_.inBackground = true;
    ads_.disposeInterstitial();
    const std::optional<Screen> shown = screen();
    if (shown == Screen::Game && endOfLevelAdShowing()) freeze(endAdInnerClip_.get());
    if (shown == Screen::Game && inTransitionsFreezingStretch(transition_.get())) freeze(transition_.get());
    platform::Clip* loader = rootChild("mainloadmc");
    if (shown == Screen::Loading && loader && loader->currentLabel() == loaderLabels::kAdRequest) {
        // Records that this handler stopped the loader, so that onReturn() restarts it for that
        // reason only.
        state_.loaderFrozenByDeactivation = true;
        freeze(loader);
    }
    if (shown == Screen::Game) {
        if (auto* level = controllerInUse()) {
            // The drag ends before the save, so the game is not saved with an item in hand.
            level->endDrag();
            level->saveGame();
        }
        services_.sound.stopAll();
    }
}

void AppShell::onReturn() {
    state_.inBackground = false;
    state_.exitDialogOpen = false;
    state_.backKeyUnanswered = false;
    const std::optional<Screen> shown = screen();
    const bool adShowing = endOfLevelAdShowing();
    // Once continueLevelEnd() has marked the ad as shown, its inner clip is left alone.
    if (shown == Screen::Game && adShowing && !state_.endOfLevelAdShown) playOn(endAdInnerClip_.get());
    if (shown == Screen::Game && !adShowing && state_.interstitialDisposed && !state_.levelCompleted) {
        // Cleared before the load, so one disposal leads to one reload even if the app returns
        // several times.
        state_.interstitialDisposed = false;
        ads_.loadInterstitial();
    }
    if (shown == Screen::Loading && state_.loaderFrozenByDeactivation) {
        state_.loaderFrozenByDeactivation = false;
        playOn(rootChild("mainloadmc"));
    }
    if (shown == Screen::Game && transitionUnderWay()) playOn(transition_.get());
}

// Before the loader passes its start label only the back key counts, and it ends the application
// at once. After that, each key except Key::Other asks to leave through the dialog.
void AppShell::onKey(platform::KeyEvent& e) {
    if (state_.loaderPastStart) {
        if (e.key == platform::Key::Other) return;
        // Keeps the platform from acting on the key itself, which could close the app before the
        // dialog opens.
        e.preventDefault();
        ads_.destroyBanner();
        leaveRequested();
    } else if (e.key == platform::Key::Back) {
        endApplication();
    }
}

// In an unfinished level an interstitial is asked for first, and continueScreenFlow() opens the
// dialog later. On other screens, after a completed level or while the end-of-level ad plays, the
// dialog opens at once.
void AppShell::leaveRequested() {
    state_.backKeyUnanswered = true;
    if (screen() == Screen::Game && !state_.levelCompleted && !state_.endOfLevelAdPlaying) {
        // Set before the request because continueScreenFlow() opens the dialog only if it finds
        // this flag.
        state_.exitDialogAwaitsAd = true;
        ads_.requestInterstitial();
    } else {
        ads_.disposeInterstitial();
        openExitDialog();
    }
}

// Freezes whatever is moving on the current screen, saves the level in play and brings the dialog
// clip into view. exitNoTapped() is the counterpart that sets things moving again.
void AppShell::openExitDialog() {
    state_.exitDialogOpen = true;
    const std::optional<Screen> shown = screen();
    platform::Clip* loader = rootChild("mainloadmc");
    if (shown == Screen::Loading && loader && loader->currentLabel() == loaderLabels::kAdRequest) {
        state_.loaderFrozenByExitDialog = true;
        freeze(loader);
    }
    if (shown == Screen::Game && transitionUnderWay()) freeze(transition_.get());
    if (shown == Screen::Game && endOfLevelAdShowing()) freeze(endAdInnerClip_.get());
    if (state_.levelCompleted) ads_.disposeInterstitial();
    if (shown == Screen::Game) {
        if (auto* level = controllerInUse()) {
            level->endDrag();
            level->saveGame();
        }
        services_.sound.stopAll();
    }
    services_.sound.stopAll();
    platform::Clip* dialog = rootChild("ext_level");
    if (dialog) dialog->setPosition(0, 0);
    // The loader, a transition or the end-of-level ad may have shut the gate, and the dialog is a
    // child of the root, so its buttons would get no taps.
    openInputGate();
    onClick(dialog ? dialog->child("exYes") : nullptr, "exitYesTapped", &AppShell::exitYesTapped);
    onClick(dialog ? dialog->child("exNo") : nullptr, "exitNoTapped", &AppShell::exitNoTapped);
    ads_.disposeInterstitial();
}

void AppShell::exitYesTapped(PointerEvent&) {
    state_.exitDialogOpen = false;
    // Puts the keys back to their start-up rule, so a back key that still arrives ends the
    // application instead of opening the dialog again.
    state_.loaderPastStart = false;
    state_.backKeyUnanswered = false;
    platform::Clip* dialog = rootChild("ext_level");
    if (dialog) {
        offClick(dialog->child("exYes"), "exitYesTapped");
        dialog->setPosition(0, -800);
    }
    // Saves each controller that exists, not just the first one found, because endApplication()
    // itself saves nothing.
    if (screen() == Screen::Game)
        for (auto& level : controllers_)
            if (level) level->saveGame();
    endApplication();
}

void AppShell::exitNoTapped(PointerEvent&) {
    state_.exitDialogOpen = false;
    state_.backKeyUnanswered = false;
    const std::optional<Screen> shown = screen();
    if (shown == Screen::Game && transitionUnderWay()) playOn(transition_.get());
    // onKey() destroyed the banner before the dialog opened, so it is put back on the two screens
    // named here.
    if (shown == Screen::LevelSelect || shown == Screen::Game) ads_.showBanner();
    // Only a loader the dialog stopped is restarted; one stopped by deactivation has its own flag.
    if (shown == Screen::Loading && state_.loaderFrozenByExitDialog) {
        state_.loaderFrozenByExitDialog = false;
        playOn(rootChild("mainloadmc"));
    }
    const bool adShowing = endOfLevelAdShowing();
    if (shown == Screen::Game && !adShowing && state_.interstitialDisposed && !state_.levelCompleted) {
        state_.interstitialDisposed = false;
        ads_.loadInterstitial();
    }
    if (shown == Screen::Game && adShowing) playOn(endAdInnerClip_.get());
    if (platform::Clip* dialog = rootChild("ext_level")) {
        // openExitDialog() adds the handler again at each opening, so it is taken off as the
        // dialog moves away.
        offClick(dialog->child("exNo"), "exitNoTapped");
        dialog->setPosition(0, -800);
    }
}

void AppShell::closeRequested() {
    // Closing the window leaves as the exit dialog's yes does: the level in play is saved.
    if (screen() == Screen::Game)
        for (auto& level : controllers_)
            if (level) level->saveGame();
    endApplication();
}

void AppShell::endApplication() {
    services_.sound.stopAll();
    services_.lifecycle.exit();
}

}  // namespace shell
