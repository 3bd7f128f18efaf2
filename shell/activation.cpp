// Activation, deactivation, the back key and the exit dialog.
#include "shell/main_class.h"

namespace shell {

using platform::PointerEvent;

namespace {

bool transitionFrozenStretch(const platform::Clip* pan) {
    return pan && pan->currentLabel() == transitionLabels::kOpensInput && pan->currentFrame() >= 2 && pan->currentFrame() <= 75;
}

}  // namespace

void MainClass::handleActivate() { services_.lifecycle.keepAwake(true); }

void MainClass::onInvoke() { services_.lifecycle.off(platform::LifecycleEvent::Invoke, "onInvoke"); }

void MainClass::handleDeactivate() {
    state_.inBackground = true;
    ads_.disposeInterstitial();
    const std::optional<Screen> at = screen();
    platform::Clip* nMc = ADSCLIP_.get();
    if (at == Screen::Game && nMc && nMc->currentLabel() == endAdLabels::kShowing) freeze(ADS_SUBCLIP_.get());
    if (at == Screen::Game && transitionFrozenStretch(LOADPANCLIP.get())) freeze(LOADPANCLIP.get());
    platform::Clip* loader = rootChild("mainloadmc");
    if (at == Screen::Loading && loader && loader->currentLabel() == loaderLabels::kAdRequest) {
        state_.loaderFrozenByDeactivation = true;
        freeze(loader);
    }
    if (at == Screen::Game) {
        if (auto* level = controllerInUse()) {
            level->endDrag();
            level->SAVE_FUN();
        }
        services_.sound.stopAll();
    }
}

void MainClass::onResume() {
    state_.inBackground = false;
    state_.exitDialogOpen = false;
    state_.backKeyUnanswered = false;
    const std::optional<Screen> at = screen();
    platform::Clip* nMc = ADSCLIP_.get();
    bool adShowing = nMc && nMc->currentLabel() == endAdLabels::kShowing;
    if (at == Screen::Game && adShowing && !state_.endOfLevelAdShown) playOn(ADS_SUBCLIP_.get());
    if (at == Screen::Game && !adShowing && state_.interstitialDisposed && !state_.levelCompleted) {
        state_.interstitialDisposed = false;
        ads_.preloadInterstitialAd();
    }
    if (at == Screen::Loading && state_.loaderFrozenByDeactivation) {
        state_.loaderFrozenByDeactivation = false;
        playOn(rootChild("mainloadmc"));
    }
    platform::Clip* pan = LOADPANCLIP.get();
    if (at == Screen::Game && pan && pan->currentFrame() >= 2) playOn(pan);
}

void MainClass::handleKeys(platform::KeyEvent& e) {
    if (state_.loaderPastStart) {
        if (e.key == platform::Key::Other) return;
        e.preventDefault();
        ads_.destroyAd();
        ExitAdFun();
    } else if (e.key == platform::Key::Back) {
        endApplication();
    }
}

void MainClass::ExitAdFun() {
    state_.backKeyUnanswered = true;
    if (screen() == Screen::Game && !state_.levelCompleted && !state_.endOfLevelAdPlaying) {
        state_.exitDialogAwaitsAd = true;
        ads_.showPendingInterstitial();
    } else {
        ads_.disposeInterstitial();
        ETween1();
    }
}

void MainClass::ETween1() {
    state_.exitDialogOpen = true;
    const std::optional<Screen> at = screen();
    platform::Clip* loader = rootChild("mainloadmc");
    if (at == Screen::Loading && loader && loader->currentLabel() == loaderLabels::kAdRequest) {
        state_.loaderFrozenByExitDialog = true;
        freeze(loader);
    }
    platform::Clip* pan = LOADPANCLIP.get();
    if (at == Screen::Game && pan && pan->currentFrame() >= 2) freeze(pan);
    platform::Clip* nMc = ADSCLIP_.get();
    if (at == Screen::Game && nMc && nMc->currentLabel() == endAdLabels::kShowing) freeze(ADS_SUBCLIP_.get());
    if (state_.levelCompleted) ads_.disposeInterstitial();
    if (at == Screen::Game) {
        if (auto* level = controllerInUse()) {
            level->endDrag();
            level->SAVE_FUN();
        }
        services_.sound.stopAll();
    }
    services_.sound.stopAll();
    if (platform::Clip* dialog = rootChild("ext_level")) dialog->setPosition(0, 0);
    Main_EnabledFunc();
    onClick(rootChild("ext_level") ? rootChild("ext_level")->child("exYes") : nullptr, "ETween2", &MainClass::ETween2);
    onClick(rootChild("ext_level") ? rootChild("ext_level")->child("exNo") : nullptr, "ETween3", &MainClass::ETween3);
    ads_.disposeInterstitial();
}

void MainClass::ETween2(PointerEvent&) {
    state_.exitDialogOpen = false;
    state_.loaderPastStart = false;
    state_.backKeyUnanswered = false;
    platform::Clip* dialog = rootChild("ext_level");
    if (dialog) {
        offClick(dialog->child("exYes"), "ETween2");
        dialog->setPosition(0, -800);
    }
    if (screen() == Screen::Game)
        for (auto& level : Obj)
            if (level) level->SAVE_FUN();
    endApplication();
}

void MainClass::ETween3(PointerEvent&) {
    state_.exitDialogOpen = false;
    state_.backKeyUnanswered = false;
    const std::optional<Screen> at = screen();
    platform::Clip* pan = LOADPANCLIP.get();
    if (at == Screen::Game && pan && pan->currentFrame() >= 2) playOn(pan);
    if (at == Screen::LevelSelect || at == Screen::Game) ads_.banner_new();
    if (at == Screen::Loading && state_.loaderFrozenByExitDialog) {
        state_.loaderFrozenByExitDialog = false;
        playOn(rootChild("mainloadmc"));
    }
    platform::Clip* nMc = ADSCLIP_.get();
    bool adShowing = nMc && nMc->currentLabel() == endAdLabels::kShowing;
    if (at == Screen::Game && !adShowing && state_.interstitialDisposed && !state_.levelCompleted) {
        state_.interstitialDisposed = false;
        ads_.preloadInterstitialAd();
    }
    if (at == Screen::Game && adShowing) playOn(ADS_SUBCLIP_.get());
    if (platform::Clip* dialog = rootChild("ext_level")) {
        offClick(dialog->child("exNo"), "ETween3");
        dialog->setPosition(0, -800);
    }
}

void MainClass::closeRequested() {
    // Closing the window leaves as the exit dialog's yes does: the level in play is saved.
    if (screen() == Screen::Game)
        for (auto& level : Obj)
            if (level) level->SAVE_FUN();
    endApplication();
}

void MainClass::endApplication() {
    services_.sound.stopAll();
    services_.lifecycle.exit();
}

}  // namespace shell
