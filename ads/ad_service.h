#pragma once
// The shell's layer over the advertising extension: banner, interstitial and rewarded
// video, and the fixed continuations by which the screen flow goes on after an
// interstitial request. Every operation does nothing when advertising is not available.
#include <functional>
#include <memory>
#include <string>

#include "ads/ad_switches.h"
#include "platform/ad_extension.h"
#include "platform/services.h"
#include "platform/stage.h"

namespace ads {

struct AdUnits {
    std::string banner = ESCAPE_AD_UNIT_BANNER;
    std::string interstitial = ESCAPE_AD_UNIT_INTERSTITIAL;
    std::string rewarded = ESCAPE_AD_UNIT_REWARDED;
};

// The shell's part of the flow that the ad service calls back into.
struct AdHooks {
    std::function<void()> PlayGoFun;
    std::function<void()> FinalPlayGoFun;
    std::function<void()> Main_EnabledFunc;
};

class AdService {
public:
    AdService(platform::AdExtension& extension, platform::Stage& stage, platform::DebugLog& log,
              AdSwitches& switches, AdHooks hooks, AdUnits units = {});

    void AdMobExample();
    void initialisedHandler();
    void banner_new();
    void createAdView();
    void destroyAd();
    void createInterstitial();
    void preloadInterstitialAd();
    void showPendingInterstitial();
    void disposeInterstitial();
    void InterstitialAdFun();
    void createRewardAd();
    void preloadRewardAd();
    void showPendingReward();

    bool adMobSupported() const { return extension_.isSupported() && extension_.isPlatformSupported(); }

private:
    platform::AdExtension& extension_;
    platform::Stage& stage_;
    platform::DebugLog& log_;
    AdSwitches& switches_;
    AdHooks hooks_;
    AdUnits units_;
    platform::Owner owner_;
    std::shared_ptr<platform::BannerView> _adView;
    bool bannerDestroyed_ = false;  // the field keeps a destroyed view until the next creation
    std::shared_ptr<platform::Interstitial> _interstitial;
    std::shared_ptr<platform::RewardedVideo> _rewardedVideoAd;
};

}  // namespace ads
