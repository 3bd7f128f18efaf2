#pragma once
// The advertising extension without the network: loads are answered on the stage clock
// according to a mode, and the ads themselves are drawn over the game as a phone would
// show them: a banner strip at the bottom, full-screen cards that send the application
// to the background while they are up.
//
// Every notification reaches the game from a scheduler callback through stage.invoke,
// never inside the call that caused it; that holds for onShowFailed too. Every timer is
// registered with the extension's own owner, so destroying the extension ends them, and
// ad objects that outlive it do nothing. In Unsupported mode there is no banner and the
// other objects do nothing at all.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/runtime/ad_extension.h"
#include "platform/render/canvas.h"
#include "platform/render/geometry.h"
#include "platform/runtime/lifecycle.h"
#include "platform/runtime/owner.h"
#include "platform/runtime/stage.h"

namespace platform {

class SimulatedAds : public AdExtension {
public:
    static constexpr double kInitialiseDelayMs = 50;
    static constexpr double kLoadDelayMs = 100;
    static constexpr int kRewardCountdownSeconds = 5;
    static constexpr int kNoFillError = 3;
    static constexpr int kNotReadyError = 1;  // onShowFailed: no ad loaded, or a card is already up
    // Stage coordinates of the banner strip and of a full-screen card's close button.
    static constexpr Rect kBannerStrip{(Stage::kWidth - 320) / 2.0, Stage::kHeight - 50.0, 320, 50};
    static constexpr Rect kCloseButton{Stage::kWidth - 56.0, 12, 44, 44};

    SimulatedAds(Stage& stage, Lifecycle& lifecycle, AdMode mode);

    // Applies to loads requested from now on; a pending load keeps its answer.
    void setMode(AdMode mode);
    AdMode mode() const { return mode_; }

    bool isSupported() const override { return mode_ != AdMode::Unsupported; }
    bool isPlatformSupported() const override { return isSupported(); }
    void setup() override {}  // nothing to configure without a network
    void initialise() override;
    std::shared_ptr<BannerView> createBanner() override;
    bool interstitialsSupported() const override { return isSupported(); }
    std::shared_ptr<Interstitial> createInterstitial() override;
    bool rewardedVideosSupported() const override { return isSupported(); }
    std::shared_ptr<RewardedVideo> createRewardedVideo() override;

    // "showing" while its card is up (even once the game destroyed the object), else the
    // state of the latest object created: "none", "loading" or "loaded".
    std::string interstitialState() const;
    std::string rewardedState() const;
    // "showing" or "none". Only the latest banner created is displayed.
    std::string bannerState() const;
    bool fullScreenShowing() const { return card_.has_value(); }
    // Closes the card on screen as its close button does, even during a reward countdown.
    void closeFullScreen();

    // Pointer input in stage coordinates, offered before the game sees it. True when the
    // ad took the event: every event while a card is up, a press on a showing banner and
    // the release that ends it.
    bool pointerPress(Point p);
    bool pointerRelease(Point p);

    // Draws the banner and any card over the game's picture, in stage coordinates.
    void draw(Canvas& canvas);
    // Changes whenever what draw() would draw changes, the countdown included.
    std::uint64_t pictureVersion() const;

private:
    class BannerAd;
    class InterstitialAd;
    class RewardedAd;
    enum class CardKind { Interstitial, Rewarded };
    struct Card {
        CardKind kind;
        std::int64_t shownAtMicros;  // stage clock
        std::function<void()> notifyDismissed;  // does nothing once the object is destroyed
    };

    template <class Ad>
    void requestAd(const std::shared_ptr<Ad>& ad);
    template <class Ad>
    void presentCard(CardKind kind, const std::shared_ptr<Ad>& ad);
    template <class... Args>
    void notify(const std::function<void(Args...)>& handler, Args... args);
    void later(std::function<void()> fn);
    void changed() { ++revision_; }

    bool bannerShowing() const;
    // Whole seconds of the reward countdown that have passed, 0 to 5; 0 without one.
    int countdownStep() const;
    bool closeButtonVisible() const;
    void drawBanner(Canvas& canvas) const;
    void drawCard(Canvas& canvas) const;

    Stage& stage_;
    Lifecycle& lifecycle_;
    AdMode mode_;
    std::weak_ptr<BannerAd> banner_;
    std::weak_ptr<InterstitialAd> interstitial_;
    std::weak_ptr<RewardedAd> rewarded_;
    std::optional<Card> card_;
    bool bannerPressed_ = false;  // the gesture under way began on the banner
    std::uint64_t revision_ = 1;
    Owner owner_;  // last, so it ends the timers before anything they use goes
};

}  // namespace platform
