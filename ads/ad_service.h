#pragma once
// The shell's layer over the advertising extension: banner, interstitial and rewarded
// video, and the fixed continuations by which the screen flow goes on after an
// interstitial request. Every operation does nothing when advertising is not available.
#include <functional>
#include <memory>
#include <string>

#include "ads/ad_switches.h"
#include "platform/runtime/ad_extension.h"
#include "platform/runtime/services.h"
#include "platform/runtime/stage.h"

namespace ads {

struct AdUnits {
    std::string banner = ESCAPE_AD_UNIT_BANNER;
    std::string interstitial = ESCAPE_AD_UNIT_INTERSTITIAL;
    std::string rewarded = ESCAPE_AD_UNIT_REWARDED;
};

// The shell's part of the flow that the ad service calls back into: the continuations of a
// taken interstitial request, and the input gate.
struct AdHooks {
    std::function<void()> continueScreenFlow;
    std::function<void()> continueLevelEnd;
    std::function<void()> openInputGate;
};

class AdService {
public:
    AdService(platform::AdExtension& extension, platform::Stage& stage, platform::DebugLog& log,
              AdSwitches& switches, AdHooks hooks, AdUnits units = {});

    // Sets the extension up; once it is initialised an interstitial and a rewarded video load.
    void start();

    // Creates, loads and shows the banner; one created before and not destroyed stays.
    void showBanner();
    void destroyBanner();

    // Creates the interstitial if none is held, then loads it with a new request; the
    // first logs that a load was asked for.
    void loadInterstitial();
    void createAndLoadInterstitial();
    // The interstitial request: unless held back, shows the interstitial if it has loaded and,
    // 700 ms later, continues the screen flow and the level's end, whether or not it showed.
    void requestInterstitial();
    void disposeInterstitial();
    // The end of an interstitial's turn: input opens, and an interstitial due is loaded.
    void finishInterstitialTurn();

    void loadRewardedVideo();
    // Shows the rewarded video if it has loaded.
    void showRewardedVideo();

    // Advertising and its network are available.
    bool supported() const { return extension_.isSupported() && extension_.isPlatformSupported(); }

private:
    void onInitialised();
    void createAndLoadRewardedVideo();

    platform::AdExtension& extension_;
    platform::Stage& stage_;
    platform::DebugLog& log_;
    AdSwitches& switches_;
    AdHooks hooks_;
    AdUnits units_;
    platform::Owner owner_;
    std::shared_ptr<platform::BannerView> banner_;
    bool bannerDestroyed_ = false;  // the field keeps a destroyed view until the next creation
    std::shared_ptr<platform::Interstitial> interstitial_;
    std::shared_ptr<platform::RewardedVideo> rewardedVideo_;
};

}  // namespace ads
