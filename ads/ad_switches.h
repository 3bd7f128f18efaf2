#pragma once
// The shell's switches as the ad service may read and set them. The shell owns them.

namespace ads {

class AdSwitches {
public:
    virtual ~AdSwitches() = default;

    // The exit dialog is open or the application is in the background: no interstitial
    // request is taken.
    virtual bool interstitialsHeldBack() const = 0;
    // An interstitial was asked for: a new one is to be loaded.
    virtual void interstitialRequested() = 0;
    // The interstitial was disposed of: it is to be loaded again, and the screens that
    // reload a disposed one see it.
    virtual void interstitialDisposed() = 0;
    // Whether a reload is due (after a request or a disposal) and whether the interstitial
    // was disposed of since its last reload; each mark is cleared as it is read.
    virtual bool takeReloadDue() = 0;
    virtual bool takeDisposal() = 0;
    virtual void setRewardedVideoOnScreen(bool onScreen) = 0;
};

}  // namespace ads
