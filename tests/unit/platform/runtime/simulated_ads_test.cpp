/*
 * Plays the game's part against simulated ads, on a stage whose clock moves only when a test
 * advances it. Calls such as load() and show() change the state at once, but their notifications
 * wait for the clock, so tests first check that the log is empty and then advance. Ad
 * notifications and lifecycle events go into one shared log, which makes their order testable.
 * What is on screen is checked three ways: by the state queries, by which pointer events the ads
 * take, and by drawing into a canvas that records rectangles in place of pixels.
 */
#include "platform/runtime/simulated_ads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/library.h"

namespace platform {
namespace {

using Log = std::vector<std::string>;

// The stage needs a library to be built on; one without symbols is enough, as nothing from it is
// shown here.
Library emptyLibrary() {
    Library library;
    library.loadText(R"({"symbols":{}})", "t.json");
    return library;
}

Point centreOf(const Rect& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }

// Keeps what was filled, stroked and written, with stage-space bounds cut by the clip.
class RecordingCanvas : public Canvas {
public:
    // Fills and strokes carry a box already cut by the clip. Text carries just its anchor point,
    // with zero width and height.
    struct Mark {
        enum class Kind { Fill, Stroke, Text } kind;
        Rect bounds;
        std::string text;
    };

    // Kept in drawing order, so a higher index means painted later and therefore on top.
    std::vector<Mark> marks;

    bool hasText(const std::string& text) const { return findText(text) != nullptr; }
    // The pointer leads into marks and is lost when further drawing makes the vector grow. Only an
    // exact match counts.
    const Mark* findText(const std::string& text) const {
        for (const Mark& m : marks)
            if (m.kind == Mark::Kind::Text && m.text == text) return &m;
        return nullptr;
    }
    bool hasTextStartingWith(const std::string& prefix) const {
        return std::any_of(marks.begin(), marks.end(), [&](const Mark& m) {
            return m.kind == Mark::Kind::Text && m.text.rfind(prefix, 0) == 0;
        });
    }
    // Index of the first fill covering the rectangle, or -1.
    int firstFillCovering(const Rect& r) const {
        for (std::size_t i = 0; i < marks.size(); ++i) {
            // Compares boxes, so a rounded rectangle or an ellipse counts as covering its whole
            // bounding box. Since the box was clipped first, a large fill behind a small clip does
            // not count.
            const Rect& b = marks[i].bounds;
            if (marks[i].kind == Mark::Kind::Fill && b.x <= r.x && b.y <= r.y && b.right() >= r.right() &&
                b.bottom() >= r.bottom())
                return int(i);
        }
        return -1;
    }

    // Matrix and clip are saved together; the path is not part of the state. Each restore() needs
    // an earlier save(), as it takes the last entry without a check.
    void save() override { stack_.push_back(state_); }
    void restore() override {
        state_ = stack_.back();
        stack_.pop_back();
    }
    void transform(const Matrix& m) override { state_.matrix = multiply(state_.matrix, m); }
    void clipRect(double x, double y, double w, double h) override {
        // The rectangle is brought to stage space before it is intersected, so the clip can only
        // shrink until a restore() brings the larger one back.
        state_.clip = state_.clip.intersected(transformRect(state_.matrix, {x, y, w, h}));
    }
    void beginPath() override { path_ = {}; }
    void moveTo(double x, double y) override { add(x, y); }
    void lineTo(double x, double y) override { add(x, y); }
    // A Bezier curve lies within the hull of its end and control points, so adding the points
    // gives a box that surely holds it, though perhaps a larger one.
    void curveTo(double x1, double y1, double x2, double y2, double x3, double y3) override {
        add(x1, y1);
        add(x2, y2);
        add(x3, y3);
    }
    void closePath() override {}
    void rect(double x, double y, double w, double h) override { addRect({x, y, w, h}); }
    void roundedRect(double x, double y, double w, double h, double) override { addRect({x, y, w, h}); }
    // Reduced to its bounding box: a centre x of 100 with a radius of 20 gives x 80 and width 40.
    void ellipse(double cx, double cy, double rx, double ry) override { addRect({cx - rx, cy - ry, 2 * rx, 2 * ry}); }
    // A fill that is clipped away entirely still leaves a mark, with an empty box. The path stays,
    // so a stroke after the fill uses the same one.
    void fill(const Paint&) override { marks.push_back({Mark::Kind::Fill, path_.intersected(state_.clip), {}}); }
    // The line width is left out, so the box is that of the path and not of the painted edge.
    void stroke(const Paint&, double) override {
        marks.push_back({Mark::Kind::Stroke, path_.intersected(state_.clip), {}});
    }
    // Text is not cut by the clip, so a test has to check for itself whether the anchor lies where
    // it should.
    void text(const std::string& utf8, double x, double y, const TextStyle&) override {
        Point at = apply(state_.matrix, {x, y});
        marks.push_back({Mark::Kind::Text, {at.x, at.y, 0, 0}, utf8});
    }
    // A fixed made-up measure, half the font size for each byte, so layout does not depend on a
    // font: five ASCII letters at size 20 are 50 wide. A two-byte character counts twice.
    double textWidth(const std::string& utf8, const TextStyle& style) override {
        return 0.5 * style.size * double(utf8.size());
    }
    // Layers are ignored: what is drawn inside one is recorded as if it were opaque and drawn
    // directly.
    void beginLayer() override {}
    void endLayer(double, const Glow*) override {}

private:
    struct State {
        Matrix matrix;
        // Large enough to act as no clip at all: it reaches from -1000000 to 1000000 on both axes.
        Rect clip{-1e6, -1e6, 2e6, 2e6};
    };
    void add(double x, double y) {
        Point p = apply(state_.matrix, {x, y});
        // A single point needs some size, or the box would still look empty and the next point
        // would replace it in place of extending it.
        Rect dot{p.x, p.y, 1e-9, 1e-9};
        path_ = path_.empty() ? dot : path_.united(dot);
    }
    void addRect(const Rect& r) {
        // Transformed as it is added, so a later change of the matrix does not move what is
        // already in the path.
        Rect t = transformRect(state_.matrix, r);
        path_ = path_.empty() ? t : path_.united(t);
    }
    State state_;
    std::vector<State> stack_;
    // The box around the current path in stage space. Empty means that nothing has been added
    // since beginPath().
    Rect path_;
};

// Holds the stage, the lifecycle and the log, but not the extension: each test creates that
// itself, in the mode it needs, and it goes before the objects it refers to.
class SimulatedAdsTest : public ::testing::Test {
protected:
    SimulatedAdsTest() {
        // Lifecycle events reach their listeners through the stage. This has to be in place before
        // a test shows a card.
        lifecycle_.setDeliver([this](const std::function<void()>& fn) { stage_.invoke(fn); });
        lifecycle_.on(LifecycleEvent::Deactivate, owner_, "test", [this] { log_.push_back("deactivate"); });
        lifecycle_.on(LifecycleEvent::Activate, owner_, "test", [this] { log_.push_back("activate"); });
        lifecycle_.on(LifecycleEvent::DisplayActivate, owner_, "test",
                      [this] { log_.push_back("display activate"); });
    }

    // Logs every notification the object has, each as "<name> <notification>".
    template <class Ad>
    void watch(Ad& ad, const std::string& name) {
        // The name is captured by value because the callbacks outlive this call.
        ad.onLoaded = [this, name] { log_.push_back(name + " loaded"); };
        ad.onError = [this, name](int code) { log_.push_back(name + " error " + std::to_string(code)); };
        // The ad types do not all have these notifications. The check happens at compile time, so
        // one template serves them all.
        if constexpr (requires { ad.onShown; }) {
            ad.onShown = [this, name] { log_.push_back(name + " shown"); };
            ad.onDismissed = [this, name] { log_.push_back(name + " dismissed"); };
        }
        if constexpr (requires { ad.onShowFailed; })
            ad.onShowFailed = [this, name](int code) { log_.push_back(name + " show failed " + std::to_string(code)); };
    }

    // Expects a mode that fills. It moves the clock by the load delay, which also answers other
    // loads in flight, and wipes the whole log, so the caller's expectations start from an empty
    // one.
    std::shared_ptr<Interstitial> loadedInterstitial(SimulatedAds& ads) {
        auto interstitial = ads.createInterstitial();
        watch(*interstitial, "interstitial");
        interstitial->load();
        stage_.advanceBy(SimulatedAds::kLoadDelayMs);
        log_.clear();
        return interstitial;
    }

    std::shared_ptr<RewardedVideo> loadedRewarded(SimulatedAds& ads) {
        auto rewarded = ads.createRewardedVideo();
        watch(*rewarded, "rewarded");
        rewarded->load();
        stage_.advanceBy(SimulatedAds::kLoadDelayMs);
        log_.clear();
        return rewarded;
    }

    // The order of these members matters: the stage is built on the library, so the library must
    // come first and be destroyed last.
    Library library_ = emptyLibrary();
    Stage stage_{library_};
    Lifecycle lifecycle_;
    Owner owner_;
    Log log_;
};

// The game's object of one kind, loading, and the extension's state query for that kind.
struct LoadingAd {
    // The untyped pointer keeps an ad of any kind alive after its branch ends, and still deletes
    // it as its real type.
    std::shared_ptr<void> object;
    std::function<std::string()> state;
};

// The load is due exactly at the delay: one millisecond earlier the log is still empty. A loaded
// banner reports "none" because its state tells whether it is on screen, not whether it has an ad.
TEST_F(SimulatedAdsTest, LoadIsAnsweredAfterItsDelayByTheMode) {
    struct Case {
        AdMode mode;
        std::string kind;
        std::string notification;
        std::string stateAfter;
    };
    const std::vector<Case> cases = {
        {AdMode::Fill, "interstitial", "interstitial loaded", "loaded"},
        {AdMode::NoFill, "interstitial", "interstitial error 3", "none"},
        {AdMode::Fill, "rewarded", "rewarded loaded", "loaded"},
        {AdMode::NoFill, "rewarded", "rewarded error 3", "none"},
        {AdMode::Fill, "banner", "banner loaded", "none"},  // loaded but never shown
        {AdMode::NoFill, "banner", "banner error 3", "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind + " " + c.notification);
        log_.clear();
        // A new extension for each case, so no object or request carries over. The stage and its
        // clock are shared, which is why the steps below are all relative.
        SimulatedAds ads(stage_, lifecycle_, c.mode);
        LoadingAd ad;
        if (c.kind == "interstitial") {
            auto interstitial = ads.createInterstitial();
            watch(*interstitial, c.kind);
            interstitial->load();
            ad = {interstitial, [&] { return ads.interstitialState(); }};
        } else if (c.kind == "rewarded") {
            auto rewarded = ads.createRewardedVideo();
            watch(*rewarded, c.kind);
            rewarded->load();
            ad = {rewarded, [&] { return ads.rewardedState(); }};
        } else {
            auto banner = ads.createBanner();
            ASSERT_NE(banner, nullptr);
            watch(*banner, c.kind);
            banner->load();
            ad = {banner, [&] { return ads.bannerState(); }};
        }
        EXPECT_TRUE(log_.empty()) << "nothing is answered inside load()";
        // The banner is left out because it reports "none" while loading too.
        if (c.kind != "banner") {
            EXPECT_EQ(ad.state(), "loading");
        }
        stage_.advanceBy(SimulatedAds::kLoadDelayMs - 1);
        EXPECT_TRUE(log_.empty());
        stage_.advanceBy(1);
        EXPECT_EQ(log_, Log{c.notification});
        EXPECT_EQ(ad.state(), c.stateAfter);
        stage_.advanceBy(1000);
        EXPECT_EQ(log_.size(), 1u) << "one answer per request";
    }
}

// With a delay of D, the first load is due at D and the second, sent at D/2, at 1.5 D. Nothing
// comes at D, and waiting until 2 D gives one answer, not two.
TEST_F(SimulatedAdsTest, NewLoadReplacesTheRequestInFlight) {
    SimulatedAds ads(stage_, lifecycle_, AdMode::Fill);
    auto interstitial = ads.createInterstitial();
    watch(*interstitial, "interstitial");
    interstitial->load();
    stage_.advanceBy(SimulatedAds::kLoadDelayMs / 2);
    interstitial->load();
    stage_.advanceBy(SimulatedAds::kLoadDelayMs / 2);
    EXPECT_TRUE(log_.empty()) << "the first request was replaced";
    EXPECT_EQ(ads.interstitialState(), "loading");
    stage_.advanceBy(SimulatedAds::kLoadDelayMs);
    EXPECT_EQ(log_, Log{"interstitial loaded"});
}

// A mode without fill still counts as supported; there only the loads fail. Unsupported turns all
// the queries off and gives no banner object.
TEST_F(SimulatedAdsTest, SupportAndInitialisationFollowTheMode) {
    struct Case {
        AdMode mode;
        bool supported;
    };
    for (const Case c : {Case{AdMode::Unsupported, false}, Case{AdMode::NoFill, true}, Case{AdMode::Fill, true}}) {
        SCOPED_TRACE(int(c.mode));
        log_.clear();
        SimulatedAds ads(stage_, lifecycle_, c.mode);
        EXPECT_EQ(ads.isSupported(), c.supported);
        EXPECT_EQ(ads.isPlatformSupported(), c.supported);
        EXPECT_EQ(ads.interstitialsSupported(), c.supported);
        EXPECT_EQ(ads.rewardedVideosSupported(), c.supported);
        EXPECT_EQ(ads.createBanner() != nullptr, c.supported);

        ads.onInitialised = [this] { log_.push_back("initialised"); };
        ads.setup();
        ads.initialise();
        EXPECT_TRUE(log_.empty());
        stage_.advanceBy(SimulatedAds::kInitialiseDelayMs - 1);
        EXPECT_TRUE(log_.empty());
        stage_.advanceBy(1);
        // In the unsupported mode the request gets no answer at all, not a failure.
        EXPECT_EQ(log_, c.supported ? Log{"initialised"} : Log{});
    }
}

// Unlike the banner, these two kinds still come as objects, so a game that never asks for support
// can call them. They stay silent: even show() without an ad reports no failure here.
TEST_F(SimulatedAdsTest, UnsupportedObjectsDoNothing) {
    SimulatedAds ads(stage_, lifecycle_, AdMode::Unsupported);
    auto interstitial = ads.createInterstitial();
    auto rewarded = ads.createRewardedVideo();
    ASSERT_NE(interstitial, nullptr);
    ASSERT_NE(rewarded, nullptr);
    watch(*interstitial, "interstitial");
    watch(*rewarded, "rewarded");
    interstitial->load();
    rewarded->load();
    stage_.advanceBy(1000);
    interstitial->show();
    rewarded->show();
    stage_.advanceBy(1000);
    EXPECT_TRUE(log_.empty());
    EXPECT_FALSE(interstitial->isLoaded());
    EXPECT_FALSE(rewarded->isLoaded());
    EXPECT_EQ(ads.interstitialState(), "none");
    EXPECT_EQ(ads.rewardedState(), "none");
    EXPECT_FALSE(ads.fullScreenShowing());
}

// Opening a card changes the state inside show(), while the log fills when the clock is next
// advanced. Going to the background comes before "shown", and coming back comes before
// "dismissed", so the game is active again when it hears that the ad has ended.
TEST_F(SimulatedAdsTest, InterstitialCardSendsTheApplicationToTheBackgroundUntilClosed) {
    SimulatedAds ads(stage_, lifecycle_, AdMode::Fill);
    auto interstitial = loadedInterstitial(ads);
    ASSERT_TRUE(interstitial->isLoaded());

    interstitial->show();
    EXPECT_EQ(ads.interstitialState(), "showing");
    EXPECT_TRUE(ads.fullScreenShowing());
    EXPECT_FALSE(interstitial->isLoaded()) << "an ad is shown once";
    EXPECT_TRUE(log_.empty()) << "nothing is sent inside show()";
    // Advancing by zero runs what is already due without moving time, which is how queued
    // notifications are let through.
    stage_.advanceBy(0);
    EXPECT_EQ(log_, (Log{"deactivate", "interstitial shown"}));
    EXPECT_FALSE(lifecycle_.active());

    stage_.advanceBy(10000);
    EXPECT_EQ(ads.interstitialState(), "showing") << "only the player closes it";
    log_.clear();
    ads.closeFullScreen();
    EXPECT_FALSE(ads.fullScreenShowing());
    EXPECT_EQ(ads.interstitialState(), "none");
    EXPECT_TRUE(log_.empty());
    stage_.advanceBy(0);
    EXPECT_EQ(log_, (Log{"activate", "display activate", "interstitial dismissed"}));
    EXPECT_TRUE(lifecycle_.active());

    log_.clear();
    // The card used up the ad, so this show fails in the same way as one that was never loaded.
    interstitial->show();
    stage_.advanceBy(0);
    EXPECT_EQ(log_, Log{"interstitial show failed 1"}) << "a shown ad needs a new load";
    EXPECT_FALSE(ads.fullScreenShowing());
}

// The three ways to have no ad: not asked for, asked for but due one millisecond later, and
// refused. Each gives the same error, and the application never leaves the foreground.
TEST_F(SimulatedAdsTest, InterstitialShowWithoutAnAdFailsAndShowsNothing) {
    struct Case {
        std::string name;
        AdMode mode;
        double waitAfterLoadMs;  // negative: no load at all
    };
    const std::vector<Case> cases = {
        {"never loaded", AdMode::Fill, -1},
        {"still loading", AdMode::Fill, SimulatedAds::kLoadDelayMs - 1},
        {"no fill", AdMode::NoFill, SimulatedAds::kLoadDelayMs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Ends with the case, and its timers end with it, so the load left unfinished in the
        // second case cannot answer during the third.
        SimulatedAds ads(stage_, lifecycle_, c.mode);
        auto interstitial = ads.createInterstitial();
        watch(*interstitial, "interstitial");
        if (c.waitAfterLoadMs >= 0) {
            interstitial->load();
            stage_.advanceBy(c.waitAfterLoadMs);
        }
        // Drops the load error of the case without fill, leaving just the answer to show().
        log_.clear();
        interstitial->show();
        EXPECT_FALSE(ads.fullScreenShowing());
        stage_.advanceBy(0);
        EXPECT_EQ(log_, Log{"interstitial show failed 1"});
        EXPECT_TRUE(lifecycle_.active());
    }
}

// The rewarded card is shown first and wins. There is a single "deactivate", since the refused
// card must not send the application to the background again.
TEST_F(SimulatedAdsTest, SecondCardCannotOpenOverTheFirst) {
    SimulatedAds ads(stage_, lifecycle_, AdMode::Fill);
    auto interstitial = loadedInterstitial(ads);
    auto rewarded = loadedRewarded(ads);
    rewarded->show();
    interstitial->show();
    stage_.advanceBy(0);
    EXPECT_EQ(log_, (Log{"deactivate", "rewarded shown", "interstitial show failed 1"}));
    EXPECT_EQ(ads.rewardedState(), "showing");
    EXPECT_EQ(ads.interstitialState(), "loaded") << "the failed show keeps its ad";
}

// The object is destroyed after show() but before its notification is delivered. The card stays up
// and the lifecycle events still come, so the game is paused and resumed as usual; only the
// object's own callbacks are cut off.
TEST_F(SimulatedAdsTest, DestroyedInterstitialKeepsItsCardButHearsNothing) {
    SimulatedAds ads(stage_, lifecycle_, AdMode::Fill);
    auto interstitial = loadedInterstitial(ads);
    interstitial->show();
    interstitial->destroy();
    EXPECT_EQ(ads.interstitialState(), "showing");
    stage_.advanceBy(0);
    EXPECT_EQ(log_, Log{"deactivate"}) << "not even the shown notification reaches it";

    ads.closeFullScreen();
    stage_.advanceBy(0);
    EXPECT_EQ(log_, (Log{"deactivate", "activate", "display activate"}));
    EXPECT_EQ(ads.interstitialState(), "none");
}

// The first object keeps its loaded ad, yet the query answers for the second as soon as that
// exists, and does not fall back to the first when the second is destroyed.
TEST_F(SimulatedAdsTest, InterstitialStateIsThatOfTheLatestLiveObject) {
    SimulatedAds ads(stage_, lifecycle_, AdMode::Fill);
    auto first = loadedInterstitial(ads);
    EXPECT_EQ(ads.interstitialState(), "loaded");
    auto second = ads.createInterstitial();
    EXPECT_EQ(ads.interstitialState(), "none");
    second->load();
    second->destroy();
    EXPECT_EQ(ads.interstitialState(), "none");
    // Attached after destroy() on purpose: an answer that still arrived would now show up in the
    // log.
    watch(*second, "second");
    stage_.advanceBy(1000);
    EXPECT_TRUE(log_.empty()) << "a load in flight is dropped with its object";
    EXPECT_FALSE(second->isLoaded());
}

// The button's place belongs to the card from the start, so presses there are taken but close
// nothing until 5000 ms have passed since show().
TEST_F(SimulatedAdsTest, RewardedCountdownHoldsTheCloseButtonForFiveSeconds) {
    SimulatedAds ads(stage_, lifecycle_, AdMode::Fill);
    auto rewarded = loadedRewarded(ads);
    rewarded->show();
    EXPECT_FALSE(rewarded->isLoaded());
    stage_.advanceBy(0);
    EXPECT_EQ(log_, (Log{"deactivate", "rewarded shown"}));
    log_.clear();

    const Point close = centreOf(SimulatedAds::kCloseButton);
    double elapsed = 0;
    for (double at : {0.0, 1000.0, 4999.0}) {
        SCOPED_TRACE(at);
        // The list holds times since the show, so each step advances by the difference: 0, then
        // 1000, then 3999. The last millisecond comes after the loop.
        stage_.advanceBy(at - elapsed);
        elapsed = at;
        EXPECT_TRUE(ads.pointerPress(close));
        EXPECT_TRUE(ads.pointerRelease(close));
        EXPECT_EQ(ads.rewardedState(), "showing");
    }
    stage_.advanceBy(5000 - elapsed);
    EXPECT_TRUE(ads.pointerPress(close));
    EXPECT_TRUE(ads.pointerRelease(close));
    EXPECT_FALSE(ads.fullScreenShowing());
    EXPECT_EQ(ads.rewardedState(), "none");
    stage_.advanceBy(0);
    EXPECT_EQ(log_, (Log{"activate", "display activate", "rewarded dismissed"}));
}

// Closing by this call ignores the countdown that holds back the button: it works 1000 ms into the
// five seconds and sends the same notifications as a normal close.
TEST_F(SimulatedAdsTest, CloseFullScreenWorksDuringTheCountdown) {
    SimulatedAds ads(stage_, lifecycle_, AdMode::Fill);
    auto rewarded = loadedRewarded(ads);
    rewarded->show();
    stage_.advanceBy(1000);
    ads.closeFullScreen();
    EXPECT_FALSE(ads.fullScreenShowing());
    stage_.advanceBy(0);
    EXPECT_EQ(log_, (Log{"deactivate", "rewarded shown", "activate", "display activate", "rewarded dismissed"}));
}

// The return value tells whether the ad took the event; if it did not, the event is the game's.
// The same points are tried with no ad, with a banner and with a card over the banner.
TEST_F(SimulatedAdsTest, PointerEventsGoToTheAdOnlyWhereItIs) {
    SimulatedAds ads(stage_, lifecycle_, AdMode::Fill);
    const Point inStrip = centreOf(SimulatedAds::kBannerStrip);
    // Level with the strip but 10 units to its left, so a check of the height alone would wrongly
    // take it.
    const Point beside{SimulatedAds::kBannerStrip.x - 10, inStrip.y};
    const std::vector<Point> points = {{400, 240}, {0, 0}, {799, 479}, inStrip, beside, {400, 100}};
    // Press and release at one point must get the same answer, or the game would see half a
    // gesture.
    auto takes = [&](Point p) {
        bool press = ads.pointerPress(p);
        bool release = ads.pointerRelease(p);
        EXPECT_EQ(press, release);
        return press;
    };

    for (Point p : points) EXPECT_FALSE(takes(p)) << "no ad: " << p.x << "," << p.y;

    auto banner = ads.createBanner();
    banner->show();
    banner->load();
    stage_.advanceBy(SimulatedAds::kLoadDelayMs);
    ASSERT_EQ(ads.bannerState(), "showing");
    for (Point p : points)
        EXPECT_EQ(takes(p), SimulatedAds::kBannerStrip.contains(p)) << "banner: " << p.x << "," << p.y;

    auto interstitial = loadedInterstitial(ads);
    interstitial->show();
    // The card takes the whole stage, including points that belonged to the game while just the
    // banner was up.
    for (Point p : points) EXPECT_TRUE(takes(p)) << "card: " << p.x << "," << p.y;
    EXPECT_TRUE(ads.fullScreenShowing()) << "only the close button closes it";

    // The release alone closes the card; no press on the button comes before it here. A release
    // over the banner does need its press.
    EXPECT_TRUE(ads.pointerRelease(centreOf(SimulatedAds::kCloseButton)));
    EXPECT_FALSE(ads.fullScreenShowing());
}

// The press decides who owns the gesture, and the release follows it wherever it lands. Otherwise
// the game could be left with a press that never ends, or get a release it never saw begin.
TEST_F(SimulatedAdsTest, AGestureBelongsToWhereItBegan) {
    SimulatedAds ads(stage_, lifecycle_, AdMode::Fill);
    auto banner = ads.createBanner();
    banner->show();
    banner->load();
    stage_.advanceBy(SimulatedAds::kLoadDelayMs);
    ASSERT_EQ(ads.bannerState(), "showing");
    const Point inStrip = centreOf(SimulatedAds::kBannerStrip);
    const Point inGame{400, 240};

    // A drag in the game released over the banner ends in the game.
    EXPECT_FALSE(ads.pointerPress(inGame));
    EXPECT_FALSE(ads.pointerRelease(inStrip));
    // A press on the banner keeps its release, wherever the finger leaves.
    EXPECT_TRUE(ads.pointerPress(inStrip));
    EXPECT_TRUE(ads.pointerRelease(inGame));
    EXPECT_FALSE(ads.pointerRelease(inStrip)) << "a release with no press of the banner before it";
}

TEST_F(SimulatedAdsTest, BannerShowsOnceShownAndLoadedUntilDestroyed) {
    struct Case {
        std::string name;
        AdMode mode;
        std::vector<std::string> steps;  // "show", "load", "wait" (the load delay)
        std::string state;
    };
    // The banner needs both show() and an answered load, in either order. Each of the last four
    // cases lacks one of the two.
    const std::vector<Case> cases = {
        {"show then load", AdMode::Fill, {"show", "load", "wait"}, "showing"},
        {"load then show", AdMode::Fill, {"load", "wait", "show"}, "showing"},
        {"answer still coming", AdMode::Fill, {"show", "load"}, "none"},
        {"loaded, never shown", AdMode::Fill, {"load", "wait"}, "none"},
        {"shown, never loaded", AdMode::Fill, {"show", "wait"}, "none"},
        {"no fill", AdMode::NoFill, {"show", "load", "wait"}, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimulatedAds ads(stage_, lifecycle_, c.mode);
        auto banner = ads.createBanner();
        for (const std::string& step : c.steps) {
            if (step == "show") banner->show();
            if (step == "load") banner->load();
            if (step == "wait") stage_.advanceBy(SimulatedAds::kLoadDelayMs);
        }
        EXPECT_EQ(ads.bannerState(), c.state);
        // Marks pile up in a canvas, so each drawing gets a new one. Something must be drawn
        // exactly when the state says "showing".
        RecordingCanvas canvas;
        ads.draw(canvas);
        EXPECT_EQ(canvas.marks.empty(), c.state != "showing");

        banner->destroy();
        EXPECT_EQ(ads.bannerState(), "none");
        RecordingCanvas after;
        ads.draw(after);
        EXPECT_TRUE(after.marks.empty());
    }
}

// The mode is read when load() is called, not when the answer falls due, so the request sent
// before the switch is still filled. The same object goes through all the modes and works again
// once filling is back.
TEST_F(SimulatedAdsTest, SetModeChangesLaterLoads) {
    SimulatedAds ads(stage_, lifecycle_, AdMode::Fill);
    auto interstitial = ads.createInterstitial();
    watch(*interstitial, "interstitial");
    interstitial->load();
    ads.setMode(AdMode::NoFill);
    stage_.advanceBy(SimulatedAds::kLoadDelayMs);
    EXPECT_EQ(log_, Log{"interstitial loaded"}) << "the request went out in Fill";
    EXPECT_TRUE(interstitial->isLoaded());

    interstitial->load();
    stage_.advanceBy(SimulatedAds::kLoadDelayMs);
    EXPECT_EQ(log_, (Log{"interstitial loaded", "interstitial error 3"}));

    ads.setMode(AdMode::Unsupported);
    EXPECT_FALSE(ads.isSupported());
    EXPECT_EQ(ads.createBanner(), nullptr);
    // Ignored without an answer, so the log stays at the two entries from before.
    interstitial->load();
    stage_.advanceBy(SimulatedAds::kLoadDelayMs);
    EXPECT_EQ(log_.size(), 2u);

    ads.setMode(AdMode::Fill);
    interstitial->load();
    stage_.advanceBy(SimulatedAds::kLoadDelayMs);
    EXPECT_EQ(log_.back(), "interstitial loaded");
    EXPECT_TRUE(interstitial->isLoaded());
}

// Held by a pointer so that it can be destroyed while the game's objects and the stage live on. An
// initialisation and two loads are waiting at that moment.
TEST_F(SimulatedAdsTest, DestroyingTheExtensionEndsItsTimers) {
    auto ads = std::make_unique<SimulatedAds>(stage_, lifecycle_, AdMode::Fill);
    ads->onInitialised = [this] { log_.push_back("initialised"); };
    ads->initialise();
    auto interstitial = ads->createInterstitial();
    auto banner = ads->createBanner();
    watch(*interstitial, "interstitial");
    watch(*banner, "banner");
    interstitial->load();
    banner->load();
    ads.reset();
    // Counts all timers on the stage, so zero means that none of the three was left behind to call
    // into the destroyed extension.
    EXPECT_EQ(stage_.timers().liveCount(), 0u);

    // The game may still hold its objects; they must not reach the extension.
    interstitial->load();
    interstitial->show();
    banner->show();
    banner->load();
    interstitial->destroy();
    banner->destroy();
    stage_.advanceBy(1000);
    EXPECT_TRUE(log_.empty());
}

TEST_F(SimulatedAdsTest, DrawsNothingWithoutAds) {
    SimulatedAds ads(stage_, lifecycle_, AdMode::Fill);
    RecordingCanvas canvas;
    ads.draw(canvas);
    EXPECT_TRUE(canvas.marks.empty());
}

// The strip is 320 by 50, centred at the bottom edge of the stage. A fill must cover it fully, so
// that the game does not shine through, and nothing may be drawn outside it.
TEST_F(SimulatedAdsTest, BannerIsDrawnInsideItsStrip) {
    SimulatedAds ads(stage_, lifecycle_, AdMode::Fill);
    auto banner = ads.createBanner();
    banner->load();
    banner->show();
    stage_.advanceBy(SimulatedAds::kLoadDelayMs);
    RecordingCanvas canvas;
    ads.draw(canvas);

    const Rect& strip = SimulatedAds::kBannerStrip;
    EXPECT_EQ(strip.w, 320);
    EXPECT_EQ(strip.h, 50);
    EXPECT_EQ(strip.x + strip.w / 2, Stage::kWidth / 2.0);
    EXPECT_EQ(strip.bottom(), Stage::kHeight);
    EXPECT_GE(canvas.firstFillCovering(strip), 0) << "the strip is opaque";
    EXPECT_TRUE(canvas.hasText("Sponsored"));
    // Half a unit of tolerance on each side, making the box 321 by 51.
    const Rect slack{strip.x - 0.5, strip.y - 0.5, strip.w + 1, strip.h + 1};
    for (const auto& mark : canvas.marks) {
        const Rect& b = mark.bounds;
        // Text always has an empty box, so it is exempt from this skip and its anchor point is
        // checked.
        if (mark.kind != RecordingCanvas::Mark::Kind::Text && b.empty()) continue;  // clipped away
        EXPECT_TRUE(slack.contains({b.x, b.y}) && slack.contains({b.right(), b.bottom()}))
            << mark.text << " at " << b.x << "," << b.y << " " << b.w << "x" << b.h;
    }
}

TEST_F(SimulatedAdsTest, InterstitialCardCoversTheStageOverTheBanner) {
    SimulatedAds ads(stage_, lifecycle_, AdMode::Fill);
    auto banner = ads.createBanner();
    banner->show();
    banner->load();
    // Its wait also answers the banner's load, so the banner is on screen without a wait of its
    // own.
    auto interstitial = loadedInterstitial(ads);
    interstitial->show();
    RecordingCanvas canvas;
    ads.draw(canvas);

    const RecordingCanvas::Mark* sponsored = canvas.findText("Sponsored");
    ASSERT_NE(sponsored, nullptr) << "the banner stays under the card";
    const int cover = canvas.firstFillCovering({0, 0, double(Stage::kWidth), double(Stage::kHeight)});
    ASSERT_GE(cover, 0);
    // The pointer leads into marks, so subtracting the start of the vector gives its index. A
    // higher index for the stage-wide fill means that it was painted after the banner.
    EXPECT_GT(cover, sponsored - canvas.marks.data()) << "the card is drawn over the banner";
    EXPECT_TRUE(canvas.hasText("Advertisement"));
    const RecordingCanvas::Mark* close = canvas.findText("\xC3\x97");
    ASSERT_NE(close, nullptr);
    // Tests the anchor of the sign against the area that reacts to the pointer, so the two cannot
    // drift apart unnoticed.
    EXPECT_TRUE(SimulatedAds::kCloseButton.contains({close->bounds.x, close->bounds.y}));
    EXPECT_GT(SimulatedAds::kCloseButton.x, Stage::kWidth * 0.8) << "at the top right";
    EXPECT_LT(SimulatedAds::kCloseButton.bottom(), Stage::kHeight * 0.2);
}

// Second 0 reads "Reward in 5" and second 4 "Reward in 1"; at second 5 the text gives way to the
// close sign, at the moment when the button starts to work.
TEST_F(SimulatedAdsTest, RewardedCardCountsDownThenShowsItsCloseButton) {
    SimulatedAds ads(stage_, lifecycle_, AdMode::Fill);
    auto rewarded = loadedRewarded(ads);
    rewarded->show();
    std::uint64_t version = ads.pictureVersion();
    for (int second = 0; second <= 5; ++second) {
        SCOPED_TRACE(second);
        if (second > 0) {
            // 999 ms and then 1 ms put the change exactly on the full second, so the version moves
            // when the text does and not with each tick of the clock.
            stage_.advanceBy(999);
            EXPECT_EQ(ads.pictureVersion(), version) << "nothing changed within the second";
            stage_.advanceBy(1);
            EXPECT_NE(ads.pictureVersion(), version);
            version = ads.pictureVersion();
        }
        RecordingCanvas canvas;
        ads.draw(canvas);
        EXPECT_GE(canvas.firstFillCovering({0, 0, double(Stage::kWidth), double(Stage::kHeight)}), 0);
        if (second < 5) {
            EXPECT_TRUE(canvas.hasText("Reward in " + std::to_string(5 - second)));
            EXPECT_FALSE(canvas.hasText("\xC3\x97"));
        } else {
            EXPECT_FALSE(canvas.hasTextStartingWith("Reward in"));
            EXPECT_TRUE(canvas.hasText("\xC3\x97"));
        }
    }
}

TEST_F(SimulatedAdsTest, PictureVersionChangesWithWhatIsOnScreen) {
    SimulatedAds ads(stage_, lifecycle_, AdMode::Fill);
    std::uint64_t version = ads.pictureVersion();
    // Compares with the last version seen and then takes the new one as the baseline, so each call
    // covers just the step before it.
    auto expectChanged = [&](const char* what) {
        EXPECT_NE(ads.pictureVersion(), version) << what;
        version = ads.pictureVersion();
    };

    auto banner = ads.createBanner();
    banner->show();
    banner->load();
    stage_.advanceBy(SimulatedAds::kLoadDelayMs);
    expectChanged("banner appeared");
    auto interstitial = loadedInterstitial(ads);
    // Read anew because the load in between may or may not have changed the version; the test
    // leaves that open and looks only at the card opening.
    version = ads.pictureVersion();
    interstitial->show();
    expectChanged("card opened");
    // An interstitial has no countdown, so three seconds of waiting must leave the version alone,
    // unlike on a rewarded card.
    stage_.advanceBy(3000);
    EXPECT_EQ(ads.pictureVersion(), version) << "a still card";
    ads.closeFullScreen();
    expectChanged("card closed");
    banner->destroy();
    expectChanged("banner went");
}

}  // namespace
}  // namespace platform
