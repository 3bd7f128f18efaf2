/*
 * Simulates an ad network on the stage's timers and paints its ads with canvas calls. A load is
 * answered after a fixed delay with the outcome its mode had at request time; showing a loaded
 * interstitial or rewarded ad uses it up and raises the single card, which takes pointer input
 * until it closes. The game owns the ad objects and the extension holds them weakly, so callbacks
 * look them up again through live() before touching them. Load answers and card changes bump a
 * revision, which pictureVersion combines with the countdown step.
 */
#include "platform/runtime/simulated_ads.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform {
namespace {

// What each ad object keeps beside its interface: the request in flight, whether it holds
// an ad, and a way back to the extension that stays safe if the extension goes first.
struct AdRecord {
    AdRecord(SimulatedAds* ads, OwnerToken extensionAlive) : ads_(ads), extensionAlive_(std::move(extensionAlive)) {}
    // The token is tested on every call, so the raw pointer is handed out only while the
    // extension's owner exists.
    SimulatedAds* extension() const { return extensionAlive_.expired() ? nullptr : ads_; }

    // Scheduler ids start at 1, so 0 matches no timer and is harmless to cancel or query before
    // the first load.
    TimerId pendingLoad = 0;
    // Set by the answer to a load and cleared when the ad goes up on a card.
    bool loaded = false;
    bool destroyed = false;

private:
    SimulatedAds* ads_;
    OwnerToken extensionAlive_;
};

// The object, if the game still holds it and has not destroyed it.
template <class Ad>
std::shared_ptr<Ad> live(const std::weak_ptr<Ad>& weak) {
    // The returned pointer keeps the object alive while the caller uses it, even if a handler
    // drops the game's last reference.
    auto ad = weak.lock();
    return ad && !ad->destroyed ? ad : nullptr;
}

Paint solid(double r, double g, double b, double a = 1) {
    Paint paint;
    paint.color = {r, g, b, a};
    return paint;
}

Paint linear(Color from, Color to, double x0, double y0, double x1, double y1) {
    Paint paint;
    paint.gradient = true;
    paint.x0 = x0;
    paint.y0 = y0;
    paint.x1 = x1;
    paint.y1 = y1;
    paint.stops = {{0, from}, {1, to}};
    return paint;
}

TextStyle textStyle(double size, bool bold, TextAlign align, Color color) {
    TextStyle style;
    style.size = size;
    style.bold = bold;
    style.align = align;
    style.color = color;
    return style;
}

const Color kWhite{1, 1, 1, 1};
const Color kInk{0.12, 0.16, 0.14, 1};
const char* const kProductName = "Zesty Lime Soda";
const char* const kTagline = "Taste the sparkle";

// A lime soda bottle standing on (0, 0), 300 units tall.
void drawBottle(Canvas& c) {
    // The body and the neck are filled separately with this one gradient, so their colours match
    // where they overlap, between y -210 and -180.
    const Paint glass = linear({0.55, 0.88, 0.35, 1}, {0.12, 0.50, 0.18, 1}, -60, 0, 60, 0);
    c.beginPath();
    c.ellipse(0, 0, 82, 12);
    c.fill(solid(0, 0, 0, 0.25));
    c.beginPath();
    c.roundedRect(-60, -210, 120, 210, 28);
    c.fill(glass);
    c.beginPath();  // shoulders and neck
    c.moveTo(-60, -180);
    c.curveTo(-60, -236, -24, -238, -24, -262);
    c.lineTo(-24, -282);
    c.lineTo(24, -282);
    c.lineTo(24, -262);
    c.curveTo(24, -238, 60, -236, 60, -180);
    c.closePath();
    c.fill(glass);
    c.beginPath();
    // The cap spans y -302 to -278 and so covers the neck's top edge at -282.
    c.roundedRect(-30, -302, 60, 24, 5);
    c.fill(solid(0.86, 0.18, 0.16));
    c.beginPath();
    c.rect(-60, -140, 120, 70);
    c.fill(solid(0.99, 0.96, 0.84));
    c.text("LIME", 0, -94, textStyle(30, true, TextAlign::Center, {0.12, 0.45, 0.16, 1}));
    c.beginPath();  // the glass's shine
    c.roundedRect(-46, -204, 10, 176, 5);
    c.fill(solid(1, 1, 1, 0.35));
    const Point bubbles[] = {{18, -40}, {30, -58}, {12, -172}, {26, -196}, {-8, -230}};
    for (const Point& b : bubbles) {
        c.beginPath();
        c.ellipse(b.x, b.y, 5, 5);
        c.fill(solid(1, 1, 1, 0.5));
    }
}

// A slice of lime seen face on, centred on (0, 0), 100 units across.
void drawLimeSlice(Canvas& c) {
    c.beginPath();
    c.ellipse(0, 0, 50, 50);
    c.fill(solid(0.30, 0.62, 0.12));
    c.beginPath();
    c.ellipse(0, 0, 43, 43);
    c.fill(solid(0.82, 0.94, 0.45));
    for (int i = 0; i < 8; ++i) {
        // Eight spokes 45 degrees apart: i = 2 ends at about (0, 40), just inside the flesh's
        // radius of 43.
        const double angle = i * M_PI / 4;
        c.beginPath();
        c.moveTo(0, 0);
        c.lineTo(40 * std::cos(angle), 40 * std::sin(angle));
        c.stroke(solid(0.97, 1, 0.86), 3);
    }
}

}  // namespace

// A banner is displayed once it has been both shown and filled, in either order. Its load leaves
// the loaded flag alone, so the current ad stays up while a replacement is in flight and goes only
// if that request is not filled.
class SimulatedAds::BannerAd : public BannerView,
                               public AdRecord,
                               public std::enable_shared_from_this<BannerAd> {
public:
    using AdRecord::AdRecord;
    // The simulated network serves every unit alike, always as a 320x50 bottom-centre strip.
    void setAdUnitId(const std::string&) override {}
    void setAdaptiveSize() override {}
    void setPlacementBottomCenter() override {}
    void load() override {
        // shared_from_this needs the object to be held by a shared_ptr, which createBanner
        // provides. Unsupported mode and destroyed banners are turned away in requestAd.
        if (SimulatedAds* ads = extension()) ads->requestAd(shared_from_this());
    }
    void show() override {
        SimulatedAds* ads = extension();
        if (!ads || destroyed) return;
        shown = true;
        ads->changed();
    }
    void destroy() override {
        // Hides the banner at once, since live() rejects it from here on; a load still in flight
        // then ends without a notification.
        destroyed = true;
        if (SimulatedAds* ads = extension()) ads->changed();
    }

    bool shown = false;
};

class SimulatedAds::InterstitialAd : public Interstitial,
                                     public AdRecord,
                                     public std::enable_shared_from_this<InterstitialAd> {
public:
    using AdRecord::AdRecord;
    void setAdUnitId(const std::string&) override {}
    void load() override {
        SimulatedAds* ads = extension();
        if (!ads || destroyed || !ads->isSupported()) return;
        // An ad already in hand is given up as soon as a new one is requested, so isLoaded is
        // false until the answer arrives.
        loaded = false;
        ads->requestAd(shared_from_this());
    }
    bool isLoaded() const override { return loaded && !destroyed; }
    void show() override {
        SimulatedAds* ads = extension();
        if (!ads || destroyed || !ads->isSupported()) return;
        // One card is up at a time, so a loaded ad shown over another card takes the failure path
        // below and stays loaded.
        if (loaded && !ads->card_) {
            ads->presentCard(CardKind::Interstitial, shared_from_this());
            return;
        }
        // The weak reference lets the game drop the object before the failure is reported. The raw
        // ads pointer is good because the timer belongs to the extension's owner and ends with it.
        ads->later([ads, weak = weak_from_this()] {
            if (auto self = live(weak)) ads->notify(self->onShowFailed, kNotReadyError);
        });
    }
    void destroy() override {
        destroyed = true;
        // A card already on screen stays up, but its dismissal is not reported, as live() no
        // longer returns this object.
        if (SimulatedAds* ads = extension()) ads->changed();
    }
};

// This class does not set the destroyed flag, so for a rewarded ad live() depends on whether the
// game still holds the object.
class SimulatedAds::RewardedAd : public RewardedVideo,
                                 public AdRecord,
                                 public std::enable_shared_from_this<RewardedAd> {
public:
    using AdRecord::AdRecord;
    void setAdUnitId(const std::string&) override {}
    void load() override {
        SimulatedAds* ads = extension();
        if (!ads || !ads->isSupported()) return;
        loaded = false;
        ads->requestAd(shared_from_this());
    }
    bool isLoaded() const override { return loaded; }
    // Without an ad, or over another card, nothing shows: this interface has no failure
    // notification to send.
    void show() override {
        SimulatedAds* ads = extension();
        if (ads && loaded && !ads->card_) ads->presentCard(CardKind::Rewarded, shared_from_this());
    }
};

SimulatedAds::SimulatedAds(Stage& stage, Lifecycle& lifecycle, AdMode mode)
    : stage_(stage), lifecycle_(lifecycle), mode_(mode) {}

void SimulatedAds::setMode(AdMode mode) { mode_ = mode; }

void SimulatedAds::initialise() {
    if (!isSupported()) return;
    // The handler is read when the timer fires, so one assigned after this call but within the
    // delay is still notified.
    stage_.timers().delay(owner_, kInitialiseDelayMs, [this] { notify(onInitialised); });
}

std::shared_ptr<BannerView> SimulatedAds::createBanner() {
    if (!isSupported()) return nullptr;
    auto banner = std::make_shared<BannerAd>(this, owner_.token());
    banner_ = banner;
    // The banner just displaced from banner_ may have been on screen, so the picture can change
    // although the new one shows nothing yet.
    changed();
    return banner;
}

std::shared_ptr<Interstitial> SimulatedAds::createInterstitial() {
    auto interstitial = std::make_shared<InterstitialAd>(this, owner_.token());
    interstitial_ = interstitial;
    return interstitial;
}

std::shared_ptr<RewardedVideo> SimulatedAds::createRewardedVideo() {
    auto rewarded = std::make_shared<RewardedAd>(this, owner_.token());
    rewarded_ = rewarded;
    return rewarded;
}

// Answers a load for any of the three ad kinds. A request at 0 ms followed by another at 60 ms
// gets a single answer, at 160 ms, because the second cancels the first timer and starts the delay
// afresh.
template <class Ad>
void SimulatedAds::requestAd(const std::shared_ptr<Ad>& ad) {
    if (!isSupported() || ad->destroyed) return;
    // The answer is the mode's when the request goes out, as a network's would be.
    const bool fills = mode_ == AdMode::Fill;
    stage_.timers().cancel(ad->pendingLoad);  // a new request replaces the one in flight
    // Captured weakly, so a pending load does not keep alive an ad the game has dropped.
    ad->pendingLoad = stage_.timers().delay(owner_, kLoadDelayMs, [this, fills, weak = std::weak_ptr<Ad>(ad)] {
        auto ad = live(weak);
        if (!ad) return;
        // Set before the notification, so that a handler calling show() from onLoaded finds the ad
        // ready.
        ad->loaded = fills;
        changed();
        if (fills)
            notify(ad->onLoaded);
        else
            notify(ad->onError, kNoFillError);
    });
}

// Raises the card at once, so input and drawing see it immediately, and tells the game from a
// later timer. Callers check that no other card is up.
template <class Ad>
void SimulatedAds::presentCard(CardKind kind, const std::shared_ptr<Ad>& ad) {
    std::weak_ptr<Ad> weak = ad;
    ad->loaded = false;  // an ad is shown once
    // The stage time recorded here is what the reward countdown is measured from.
    card_ = Card{kind, stage_.nowMicros(), [this, weak] {
                     if (auto ad = live(weak)) notify(ad->onDismissed);
                 }};
    changed();
    // The card covers the application, which goes to the background as on a phone.
    later([this, weak] {
        // Fires even if the ad object has gone meanwhile, so the Activate sent on closing has its
        // counterpart. It comes before onShown, so the application is already in the background
        // when that handler runs.
        lifecycle_.fire(LifecycleEvent::Deactivate);
        if (auto ad = live(weak)) notify(ad->onShown);
    });
}

void SimulatedAds::closeFullScreen() {
    if (!card_) return;
    // Taken out first, because resetting the card destroys the function it holds.
    auto notifyDismissed = std::move(card_->notifyDismissed);
    card_.reset();
    changed();
    later([this, notifyDismissed = std::move(notifyDismissed)] {
        // The application is brought back to the foreground before the dismissal is reported.
        // Should the card open and close in one instant, the scheduler's tie order still puts the
        // earlier Deactivate first.
        lifecycle_.fire(LifecycleEvent::Activate);
        lifecycle_.fire(LifecycleEvent::DisplayActivate);
        notifyDismissed();
    });
}

// Runs a game handler inside stage_.invoke, so the frame actions it queues run once the outermost
// handler has returned. An empty handler is skipped.
template <class... Args>
void SimulatedAds::notify(const std::function<void(Args...)>& handler, Args... args) {
    if (!handler) return;
    // A copy: the handler may replace itself, or drop the object that holds it.
    auto call = handler;
    // Capturing by reference works because invoke calls the function before it returns.
    stage_.invoke([&] { call(args...); });
}

// Even with a delay of 0 the function waits for the stage to take the timer, so it runs after the
// current call, and calls made in the same instant keep their order.
void SimulatedAds::later(std::function<void()> fn) { stage_.timers().delay(owner_, 0, std::move(fn)); }

namespace {

// A one-shot timer stops being pending before its callback runs, so inside onError the state
// already reads "none", not "loading".
template <class Ad>
std::string loadState(const std::weak_ptr<Ad>& weak, Scheduler& timers) {
    auto ad = live(weak);
    if (!ad) return "none";
    if (ad->loaded) return "loaded";
    return timers.pending(ad->pendingLoad) ? "loading" : "none";
}

}  // namespace

std::string SimulatedAds::interstitialState() const {
    // Checked first, because presentCard clears the loaded flag and the object alone would read
    // "none" while its card is up.
    if (card_ && card_->kind == CardKind::Interstitial) return "showing";
    return loadState(interstitial_, stage_.timers());
}

std::string SimulatedAds::rewardedState() const {
    if (card_ && card_->kind == CardKind::Rewarded) return "showing";
    return loadState(rewarded_, stage_.timers());
}

std::string SimulatedAds::bannerState() const { return bannerShowing() ? "showing" : "none"; }

bool SimulatedAds::bannerShowing() const {
    auto banner = live(banner_);
    return banner && banner->shown && banner->loaded;
}

int SimulatedAds::countdownStep() const {
    if (!card_ || card_->kind != CardKind::Rewarded) return 0;
    // Whole seconds, rounded down: 3.7 s gives 3. The clamp holds the step at 5 afterwards, so the
    // picture version stops changing once the countdown ends.
    const std::int64_t elapsed = stage_.nowMicros() - card_->shownAtMicros;
    return int(std::clamp<std::int64_t>(elapsed / 1000000, 0, kRewardCountdownSeconds));
}

bool SimulatedAds::closeButtonVisible() const {
    if (!card_) return false;
    // An interstitial can be closed from the start, a rewarded card when its step reaches 5.
    return card_->kind == CardKind::Interstitial || countdownStep() == kRewardCountdownSeconds;
}

bool SimulatedAds::pointerPress(Point p) {
    // While a card is up the banner beneath it cannot begin a gesture.
    bannerPressed_ = !card_ && bannerShowing() && kBannerStrip.contains(p);
    return card_ || bannerPressed_;
}

bool SimulatedAds::pointerRelease(Point p) {
    // A gesture belongs to the view it began on: a drag in the game released over the
    // banner is the game's release.
    const bool bannerGesture = bannerPressed_;
    // Cleared even when a card takes the release, so a press interrupted by a card does not carry
    // over to the next gesture.
    bannerPressed_ = false;
    if (card_) {
        if (closeButtonVisible() && kCloseButton.contains(p)) closeFullScreen();
        return true;
    }
    return bannerGesture;
}

// With a factor of 6, revision 2 at step 5 gives 17 and revision 3 at step 0 gives 18.
std::uint64_t SimulatedAds::pictureVersion() const {
    // Revisions step by more than the countdown's range, so the sum never repeats.
    return revision_ * (kRewardCountdownSeconds + 1) + std::uint64_t(countdownStep());
}

void SimulatedAds::draw(Canvas& canvas) {
    if (bannerShowing()) drawBanner(canvas);
    // Drawn last, as the card fills the whole stage and must cover the banner.
    if (card_) drawCard(canvas);
}

void SimulatedAds::drawBanner(Canvas& c) const {
    const Rect& s = kBannerStrip;
    c.save();
    c.clipRect(s.x, s.y, s.w, s.h);
    c.beginPath();
    c.rect(s.x, s.y, s.w, s.h);
    c.fill(linear({0.99, 0.99, 0.97, 1}, {0.88, 0.92, 0.86, 1}, 0, s.y, 0, s.bottom()));
    c.beginPath();
    c.rect(s.x, s.y, s.w, 1);
    c.fill(solid(0.6, 0.65, 0.6));

    c.save();
    // At a scale of 0.13 the 300-unit bottle is about 39 units tall, which fits the 50-unit strip
    // with its foot 4 units above the bottom edge.
    c.transform({0.13, 0, 0, 0.13, s.x + 24, s.bottom() - 4});
    drawBottle(c);
    c.restore();

    c.text(kProductName, s.x + 46, s.y + 22, textStyle(16, true, TextAlign::Left, kInk));
    c.beginPath();
    c.roundedRect(s.x + 46, s.y + 30, 62, 14, 3);
    c.fill(solid(0.98, 0.78, 0.22));
    c.text("Sponsored", s.x + 77, s.y + 41, textStyle(10, true, TextAlign::Center, kInk));
    c.text(kTagline, s.x + 114, s.y + 41, textStyle(11, false, TextAlign::Left, {0.35, 0.4, 0.36, 1}));

    c.beginPath();
    // The button spans 76 to 12 units from the right edge, so its label is centred at 44.
    c.roundedRect(s.right() - 76, s.y + 12, 64, 26, 13);
    c.fill(solid(0.16, 0.58, 0.24));
    c.text("OPEN", s.right() - 44, s.y + 30, textStyle(13, true, TextAlign::Center, kWhite));
    c.restore();
}

void SimulatedAds::drawCard(Canvas& c) const {
    // Dereferences card_, so it may be called only while a card is up; draw() checks that.
    const bool rewarded = card_->kind == CardKind::Rewarded;
    const double w = Stage::kWidth, h = Stage::kHeight;
    const Color top = rewarded ? Color{0.45, 0.22, 0.64, 1} : Color{0.10, 0.62, 0.52, 1};
    const Color bottom = rewarded ? Color{0.16, 0.08, 0.34, 1} : Color{0.03, 0.30, 0.28, 1};
    c.beginPath();
    c.rect(0, 0, w, h);
    c.fill(linear(top, bottom, 0, 0, 0, h));
    c.beginPath();
    c.rect(0, 0, w, 68);
    c.fill(solid(0, 0, 0, 0.25));
    c.text("Advertisement", 24, 43, textStyle(22, true, TextAlign::Left, kWhite));

    c.save();
    // The foot stands at (220, 440) and the bottle is about 330 units tall at this scale, so its
    // top, near y 108, clears the 68-unit header.
    c.transform({1.1, 0, 0, 1.1, 220, 440});
    drawBottle(c);
    c.restore();
    c.save();
    c.transform({1, 0, 0, 1, 345, 395});
    drawLimeSlice(c);
    c.restore();

    const double centre = 580;
    c.text(kProductName, centre, 205, textStyle(42, true, TextAlign::Center, kWhite));
    c.text(kTagline, centre, 248, textStyle(24, false, TextAlign::Center, {1, 1, 1, 0.85}));
    c.beginPath();
    c.roundedRect(centre - 100, 292, 200, 58, 29);
    c.fill(solid(0.99, 0.82, 0.20));
    c.text("Learn more", centre, 330, textStyle(24, true, TextAlign::Center, kInk));

    const Rect& close = kCloseButton;
    if (closeButtonVisible()) {
        const double cx = close.x + close.w / 2, cy = close.y + close.h / 2;
        c.beginPath();
        // A radius of 20 leaves room for the 2-unit outline within the 44-unit square that takes
        // the click.
        c.ellipse(cx, cy, close.w / 2 - 2, close.h / 2 - 2);
        c.fill(solid(0, 0, 0, 0.55));
        c.beginPath();
        c.ellipse(cx, cy, close.w / 2 - 2, close.h / 2 - 2);
        c.stroke(solid(1, 1, 1, 0.9), 2);
        c.text("\xC3\x97", cx, cy + 10, textStyle(30, true, TextAlign::Center, kWhite));
    } else {
        // Reached only by a rewarded card at steps 0 to 4, so the text runs from "Reward in 5"
        // down to "Reward in 1" and then gives way to the close button.
        const std::string countdown = "Reward in " + std::to_string(kRewardCountdownSeconds - countdownStep());
        c.beginPath();
        c.roundedRect(close.right() - 150, close.y + 4, 150, 36, 18);
        c.fill(solid(0, 0, 0, 0.45));
        c.text(countdown, close.right() - 75, close.y + 28, textStyle(18, true, TextAlign::Center, kWhite));
    }
}

}  // namespace platform
