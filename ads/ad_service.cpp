/*
 * Runs banner, interstitial and rewarded video advertisements over the platform extension, logging
 * as it goes. Initialisation loads an interstitial and a rewarded video ahead of need, so that a
 * later request only has to show what is ready. Requests and disposals leave marks in the shared
 * switches, and the end of an interstitial's turn reads those marks to decide on reloading. The
 * screen flow is driven by a timer and the hooks, not by the advertisement's own callbacks.
 */
#include "ads/ad_service.h"

namespace ads {

// The extension, stage, log and switches are held by reference and must outlive the service; the
// hooks and unit ids are its own.
AdService::AdService(platform::AdExtension& extension, platform::Stage& stage, platform::DebugLog& log,
                     AdSwitches& switches, AdHooks hooks, AdUnits units)
    : extension_(extension), stage_(stage), log_(log), switches_(switches), hooks_(std::move(hooks)), units_(std::move(units)) {}

void AdService::start() {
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
    // Set before initialise(), so the handler is in place however soon the extension reports back.
    extension_.onInitialised = [this] { onInitialised(); };
    extension_.initialise();
}

void AdService::onInitialised() {
    loadInterstitial();
    loadRewardedVideo();
}

void AdService::showBanner() {
    log_.write("createAdView");
    if (!extension_.isSupported()) return;
    // A banner created earlier and not destroyed stays where it is.
    if (banner_ && !bannerDestroyed_) return;
    banner_ = extension_.createBanner();
    // Cleared even if creation failed: banner_ is then null, so the next call gets past the test
    // above and tries again.
    bannerDestroyed_ = false;
    if (!banner_) {
        log_.write("FAILED TO CREATE ADVIEW");
        return;
    }
    banner_->setAdUnitId(units_.banner);
    banner_->setAdaptiveSize();
    banner_->setPlacementBottomCenter();
    banner_->onLoaded = [this] { log_.write("adView_loadedHandler"); };
    banner_->onError = [this](int code) { log_.write("adView_errorHandler: " + std::to_string(code)); };
    banner_->load();
    banner_->show();
}

void AdService::destroyBanner() {
    if (banner_ && !bannerDestroyed_) {
        banner_->destroy();
        // The view stays in banner_, so this flag is what stops a second destroy() and lets
        // showBanner() create a new one.
        bannerDestroyed_ = true;
    }
}

void AdService::createAndLoadInterstitial() {
    log_.write("createInterstitial");
    if (!extension_.isSupported() || !extension_.interstitialsSupported()) return;
    // The unit id and handlers are set once per object; later calls reuse it and only load again.
    // If creation fails the pointer stays null and the next call retries.
    if (!interstitial_) {
        interstitial_ = extension_.createInterstitial();
        if (!interstitial_) return;
        interstitial_->setAdUnitId(units_.interstitial);
        interstitial_->onError = [this](int code) { log_.write("interstitial_errorHandler: " + std::to_string(code)); };
        interstitial_->onShown = [this] { log_.write("interstitial_showHandler"); };
        interstitial_->onShowFailed = [this](int code) {
            log_.write("interstitial_showHandler: " + std::to_string(code));
        };
        interstitial_->onDismissed = [this] { log_.write("interstitial_dismissedHandler"); };
    }
    interstitial_->load();
}

void AdService::loadInterstitial() {
    log_.write("preloadInterstitialAd");
    createAndLoadInterstitial();
}

void AdService::requestInterstitial() {
    log_.write("showPendingInterstitial");
    // A request turned away here leaves no mark and starts no timer, so it runs neither
    // continuation.
    if (!supported() || switches_.interstitialsHeldBack()) return;
    if (interstitial_ && interstitial_->isLoaded()) interstitial_->show();
    // Marked even when nothing had loaded to show, so finishInterstitialTurn() still asks for a
    // fresh load.
    switches_.interstitialRequested();
    // The flow goes on whether or not an advertisement showed, without waiting for it.
    stage_.timers().delay(owner_, 700, [this] {
        // Screen flow goes first, then the level's end. Calling an empty std::function throws,
        // hence the tests.
        if (hooks_.continueScreenFlow) hooks_.continueScreenFlow();
        if (hooks_.continueLevelEnd) hooks_.continueLevelEnd();
    });
}

void AdService::disposeInterstitial() {
    log_.write("disposeInterstitial");
    // Marked before the test below, so a disposal counts even when no interstitial is held.
    switches_.interstitialDisposed();
    if (supported() && interstitial_) {
        interstitial_->destroy();
        // Dropping the pointer makes the next load build a new object with its handlers.
        interstitial_.reset();
    }
}

void AdService::finishInterstitialTurn() {
    // Input opens before any loading and whether or not a load is due.
    if (hooks_.openInputGate) hooks_.openInputGate();
    if (switches_.takeReloadDue()) loadInterstitial();
    if (switches_.takeDisposal()) loadInterstitial();
}

void AdService::createAndLoadRewardedVideo() {
    log_.write("createRewardAd");
    if (!extension_.isSupported() || !extension_.rewardedVideosSupported()) return;
    if (!rewardedVideo_) {
        rewardedVideo_ = extension_.createRewardedVideo();
        if (!rewardedVideo_) return;
        rewardedVideo_->onError = [this](int code) { log_.write("rewardedVideoAd_errorHandler" + std::to_string(code)); };
        rewardedVideo_->onShown = [this] {
            log_.write("rewardedVideoAd_showHandler");
            // The switch stays true from the shown callback until the dismissed one.
            switches_.setRewardedVideoOnScreen(true);
        };
        rewardedVideo_->onDismissed = [this] {
            log_.write("rewardedVideoAd_dismissedHandler");
            switches_.setRewardedVideoOnScreen(false);
        };
        rewardedVideo_->setAdUnitId(units_.rewarded);
    }
    rewardedVideo_->load();
}

void AdService::loadRewardedVideo() {
    // supported() adds the platform check, which createAndLoadRewardedVideo() does not make
    // itself.
    if (supported()) createAndLoadRewardedVideo();
}

void AdService::showRewardedVideo() {
    if (!rewardedVideo_) return;
    if (rewardedVideo_->isLoaded())
        rewardedVideo_->show();
    else
        log_.write("Not loaded");
}

}  // namespace ads
