// What the screen flow does 700 ms after a taken interstitial request, and the
// end-of-level ad clip that plays over the game screen when a door opens.
#include "platform/label_binding.h"
#include "shell/main_class.h"

namespace shell {

void MainClass::PlayGoFun() {
    services_.log.write("PlayGoFun");
    const std::optional<Screen> at = screen();
    platform::Clip* loader = rootChild("mainloadmc");
    if (at == Screen::Loading && state_.loaderPastStart && loader && loader->currentLabel() == loaderLabels::kAdRequest) {
        services_.log.write("PlayGoFun came 1st");
        services_.stage.timers().delay(owner_, 700, [this] {
            state_.interstitialReloadDue = false;
            state_.loaderFrozenByDeactivation = false;
            // Only the loading screen gives way to the play page: if the loader got there
            // first, the player may already be further on, even in a level.
            if (screen() == Screen::Loading) show(Screen::PlayPage);
        });
    }
    if (at == Screen::Game && state_.exitDialogAwaitsAd) {
        services_.log.write("PlayGoFun came 2nd");
        state_.exitDialogAwaitsAd = false;
        state_.interstitialReloadDue = false;
        services_.stage.timers().delay(owner_, 500, [this] { ETween1(); });
    }
}

void MainClass::FinalPlayGoFun() {
    services_.log.write("FinalPlayGoFun");
    if (screen() != Screen::Game || !state_.endOfLevelAdPlaying) return;
    services_.stage.timers().delay(owner_, 700, [this] {
        state_.endOfLevelAdShown = true;
        if (platform::Clip* nMc = ADSCLIP_.get()) {
            nMc->setVisible(false);
            nMc->gotoAndStop(endAdLabels::kHidden);
        }
        state_.interstitialReloadDue = false;
        state_.loaderFrozenByDeactivation = false;
        state_.endOfLevelAdPlaying = false;
        if (auto* level = controllerOf(LEVEL_NUM_)) {
            level->REMOVE_LIST();
            level->FINAL_PAGE_FUN();
        }
    });
}

void MainClass::GAME_AD_FUN() {
    ADSCLIP_ = rootChild("nMc");
    platform::Clip* nMc = ADSCLIP_.get();
    if (!nMc) return;
    nMc->gotoAndStop(endAdLabels::kHidden);
    platform::bindLabels(nMc, owner_, {{endAdLabels::kHidden, [this] { ADSCLIP_1(); }}, {endAdLabels::kShowing, [this] { ADSCLIP_2(); }}});
}

void MainClass::ADSCLIP_1() { ADSCLIP_.gotoAndStop(endAdLabels::kHidden); }

void MainClass::ADSCLIP_2() {
    ADSCLIP_.gotoAndStop(endAdLabels::kShowing);
    if (state_.endOfLevelAdShown) return;
    ADS_SUBCLIP_ = ADSCLIP_.child("ins");
    platform::bindLabels(ADS_SUBCLIP_.get(), owner_,
                         {{endAdLabels::kInnerResting, [this] { ADS_SUBCLIP_1(); }},
                          {endAdLabels::kInnerStarts, [this] { ADS_SUBCLIP_2(); }},
                          {endAdLabels::kInnerAdRequest, [this] { ADS_SUBCLIP_3(); }},
                          {endAdLabels::kInnerEnd, [this] { ADS_SUBCLIP_4(); }}});
}

void MainClass::ADS_SUBCLIP_1() { ADS_SUBCLIP_.gotoAndStop(endAdLabels::kInnerResting); }

void MainClass::ADS_SUBCLIP_2() {
    Main_DisabledFunc();
    state_.endOfLevelAdPlaying = true;
    ADS_SUBCLIP_.play();
}

void MainClass::ADS_SUBCLIP_3() {
    if (!state_.exitDialogOpen && !state_.backKeyUnanswered && !state_.inBackground) ads_.showPendingInterstitial();
}

void MainClass::ADS_SUBCLIP_4() {
    Main_EnabledFunc();
    ADS_SUBCLIP_.gotoAndStop(endAdLabels::kInnerEnd);
    ADSCLIP_.gotoAndStop(endAdLabels::kHidden);
    if (auto* level = controllerOf(LEVEL_NUM_)) {
        level->REMOVE_LIST();
        level->FINAL_PAGE_FUN();
    }
    ads_.InterstitialAdFun();
}

}  // namespace shell
