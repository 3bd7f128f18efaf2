#include "ads/ad_service.h"

namespace ads {

AdService::AdService(platform::AdExtension& extension, platform::Stage& stage, platform::DebugLog& log,
                     AdSwitches& switches, AdHooks hooks, AdUnits units)
    : extension_(extension), stage_(stage), log_(log), switches_(switches), hooks_(std::move(hooks)), units_(std::move(units)) {}

void AdService::AdMobExample() {
    log_.write("AdMobExample");
    if (!extension_.isSupported()) {
        log_.write("Ads not supported on this platform");
        return;
    }
    if (!extension_.isPlatformSupported()) {
        log_.write("AdMob not supported");
        return;
    }
    extension_.setup();
    log_.write("setup complete");
    extension_.onInitialised = [this] { initialisedHandler(); };
    extension_.initialise();
}

void AdService::initialisedHandler() {
    preloadInterstitialAd();
    preloadRewardAd();
}

void AdService::banner_new() { createAdView(); }

void AdService::createAdView() {
    log_.write("createAdView");
    if (!extension_.isSupported()) return;
    // A banner created earlier and not destroyed stays where it is.
    if (_adView && !bannerDestroyed_) return;
    _adView = extension_.createBanner();
    bannerDestroyed_ = false;
    if (!_adView) {
        log_.write("FAILED TO CREATE ADVIEW");
        return;
    }
    _adView->setAdUnitId(units_.banner);
    _adView->setAdaptiveSize();
    _adView->setPlacementBottomCenter();
    _adView->onLoaded = [this] { log_.write("adView_loadedHandler"); };
    _adView->onError = [this](int code) { log_.write("adView_errorHandler: " + std::to_string(code)); };
    _adView->load();
    _adView->show();
}

void AdService::destroyAd() {
    if (_adView && !bannerDestroyed_) {
        _adView->destroy();
        bannerDestroyed_ = true;
    }
}

void AdService::createInterstitial() {
    log_.write("createInterstitial");
    if (!extension_.isSupported() || !extension_.interstitialsSupported()) return;
    if (!_interstitial) {
        _interstitial = extension_.createInterstitial();
        if (!_interstitial) return;
        _interstitial->setAdUnitId(units_.interstitial);
        _interstitial->onError = [this](int code) { log_.write("interstitial_errorHandler: " + std::to_string(code)); };
        _interstitial->onShown = [this] { log_.write("interstitial_showHandler"); };
        _interstitial->onShowFailed = [this](int code) {
            log_.write("interstitial_showHandler: " + std::to_string(code));
        };
        _interstitial->onDismissed = [this] { log_.write("interstitial_dismissedHandler"); };
    }
    _interstitial->load();
}

void AdService::preloadInterstitialAd() {
    log_.write("preloadInterstitialAd");
    createInterstitial();
}

void AdService::showPendingInterstitial() {
    log_.write("showPendingInterstitial");
    if (!adMobSupported() || switches_.interstitialsHeldBack()) return;
    if (_interstitial && _interstitial->isLoaded()) _interstitial->show();
    switches_.interstitialRequested();
    // The flow goes on whether or not an advertisement showed, without waiting for it.
    stage_.timers().delay(owner_, 700, [this] {
        if (hooks_.PlayGoFun) hooks_.PlayGoFun();
        if (hooks_.FinalPlayGoFun) hooks_.FinalPlayGoFun();
    });
}

void AdService::disposeInterstitial() {
    log_.write("disposeInterstitial");
    switches_.interstitialDisposed();
    if (adMobSupported() && _interstitial) {
        _interstitial->destroy();
        _interstitial.reset();
    }
}

void AdService::InterstitialAdFun() {
    if (hooks_.Main_EnabledFunc) hooks_.Main_EnabledFunc();
    if (switches_.takeReloadDue()) preloadInterstitialAd();
    if (switches_.takeDisposal()) preloadInterstitialAd();
}

void AdService::createRewardAd() {
    log_.write("createRewardAd");
    if (!extension_.isSupported() || !extension_.rewardedVideosSupported()) return;
    if (!_rewardedVideoAd) {
        _rewardedVideoAd = extension_.createRewardedVideo();
        if (!_rewardedVideoAd) return;
        _rewardedVideoAd->onError = [this](int code) { log_.write("rewardedVideoAd_errorHandler" + std::to_string(code)); };
        _rewardedVideoAd->onShown = [this] {
            log_.write("rewardedVideoAd_showHandler");
            switches_.setRewardedVideoOnScreen(true);
        };
        _rewardedVideoAd->onDismissed = [this] {
            log_.write("rewardedVideoAd_dismissedHandler");
            switches_.setRewardedVideoOnScreen(false);
        };
        _rewardedVideoAd->setAdUnitId(units_.rewarded);
    }
    _rewardedVideoAd->load();
}

void AdService::preloadRewardAd() {
    if (adMobSupported()) createRewardAd();
}

void AdService::showPendingReward() {
    if (!_rewardedVideoAd) return;
    if (_rewardedVideoAd->isLoaded())
        _rewardedVideoAd->show();
    else
        log_.write("Not loaded");
}

}  // namespace ads
