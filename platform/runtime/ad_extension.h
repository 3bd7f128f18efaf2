#pragma once
// The advertising extension the ad service speaks to: banner view, interstitial and
// rewarded video with their operations and notifications. The real network's SDK is not
// available here; SimulatedAds stands in for it with the same surface.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

enum class AdMode { Unsupported, NoFill, Fill };

// The modes by the names the command line and the scenario language give them; none for
// any other word (the names are exact: no other case, no spaces).
inline std::optional<AdMode> adModeNamed(std::string_view name) {
    if (name == "unsupported") return AdMode::Unsupported;
    if (name == "nofill") return AdMode::NoFill;
    if (name == "fill") return AdMode::Fill;
    return std::nullopt;
}

class BannerView {
public:
    virtual ~BannerView() = default;
    virtual void setAdUnitId(const std::string& id) = 0;
    virtual void setAdaptiveSize() = 0;
    virtual void setPlacementBottomCenter() = 0;
    virtual void load() = 0;  // with a new request
    virtual void show() = 0;
    virtual void destroy() = 0;
    std::function<void()> onLoaded;
    std::function<void(int code)> onError;
};

class Interstitial {
public:
    virtual ~Interstitial() = default;
    virtual void setAdUnitId(const std::string& id) = 0;
    virtual void load() = 0;
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;
    virtual void destroy() = 0;
    std::function<void()> onLoaded;
    std::function<void(int code)> onError;
    std::function<void()> onShown;
    std::function<void(int code)> onShowFailed;
    std::function<void()> onDismissed;
};

class RewardedVideo {
public:
    virtual ~RewardedVideo() = default;
    virtual void setAdUnitId(const std::string& id) = 0;
    virtual void load() = 0;
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;
    std::function<void()> onLoaded;
    std::function<void(int code)> onError;
    std::function<void()> onShown;
    std::function<void()> onDismissed;
};

class AdExtension {
public:
    virtual ~AdExtension() = default;
    virtual bool isSupported() const = 0;
    virtual bool isPlatformSupported() const = 0;  // the ad network's platform
    virtual void setup() = 0;
    virtual void initialise() = 0;
    std::function<void()> onInitialised;

    virtual std::shared_ptr<BannerView> createBanner() = 0;  // may give none
    virtual bool interstitialsSupported() const = 0;
    virtual std::shared_ptr<Interstitial> createInterstitial() = 0;
    virtual bool rewardedVideosSupported() const = 0;
    virtual std::shared_ptr<RewardedVideo> createRewardedVideo() = 0;
};

}  // namespace platform
