// What a player sees of a tap: a ripple where nothing takes it, a darker button while it is
// held, the waiting controls faded while input is held back, and none of it changing a clip.
// A tiny library shows each; the real game shows that the picture repaints only a ripple's
// small square while it lasts, and nothing once it has gone.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/frame_picture.h"
#include "app/script/scenario_runner.h"
#include "platform/cairo/cairo_canvas.h"
#include "platform/runtime/library.h"
#include "platform/render/picture_damage.h"
#include "platform/render/renderer.h"
#include "platform/runtime/stage.h"
#include "platform/render/touch_feedback.h"
#include "test_support.h"

namespace {

using platform::Point;
using platform::TouchFeedback;

// A wall that takes no tap, a red button that does, and an arrow that waits with the game.
const char* kFeedbackLibrary = R"({
  "frameRate": 30,
  "symbols": {
    "Wall": {"shapes": [{"rect": [0, 0, 800, 480], "fill": "#234"}]},
    "Button": {"shapes": [{"rect": [0, 0, 40, 40], "fill": "#f00"}]},
    "Root": {
      "children": [
        {"name": "wall", "symbol": "Wall"},
        {"name": "button", "symbol": "Button", "x": 100, "y": 100},
        {"name": "arrow", "symbol": "Button", "x": 600, "y": 400}
      ]
    }
  }
})";

// The centres of the two 40 by 40 buttons, placed at (100, 100) and (600, 400), and a point of the
// wall clear of both.
constexpr Point kOnButton{120, 120}, kOnWall{400, 240}, kOnArrow{620, 420};

class TouchFeedbackTest : public ::testing::Test {
protected:
    // The stage is already built on the still empty library when this body runs, so the library
    // must be loaded and resolved before the root is instantiated. Both controls are buttons of
    // one symbol, but just the arrow is registered to fade, which lets a test tell the two apart.
    TouchFeedbackTest() {
        library_.loadText(kFeedbackLibrary, "feedback.json");
        library_.resolve();
        stage_.setRoot(stage_.instantiate("Root", "root"));
        button()->setButtonMode(true);
        arrow()->setButtonMode(true);
        feedback().fadeWhileBusy(arrow());
    }
    platform::Clip* button() { return stage_.root()->child("button"); }
    platform::Clip* arrow() { return stage_.root()->child("arrow"); }
    TouchFeedback& feedback() { return stage_.touchFeedback(); }
    // No stage time passes between press and release, so this is the quickest tap there can be.
    void tap(Point p) {
        stage_.pointerPress(p);
        stage_.pointerRelease(p);
    }
    // Both switches are needed: one stops the root itself from taking input, the other stops its
    // children.
    void closeGate(bool closed) {
        stage_.root()->setMouseEnabled(!closed);
        stage_.root()->setMouseChildren(!closed);
    }
    // The red of the stage's picture at p, drawn whole.
    int redAt(Point p) {
        platform::CairoCanvas canvas(platform::Stage::kWidth, platform::Stage::kHeight);
        canvas.clear({0, 0, 0, 1});
        renderer_.render(*stage_.root(), canvas);
        // The canvas has the stage's size, so a stage point is also a pixel. A pixel is four bytes
        // with red in the third: for (120, 120) that is row 120, byte 482.
        return canvas.pixels()[std::size_t(p.y) * canvas.stride() + std::size_t(p.x) * 4 + 2];
    }

    platform::Library library_;
    platform::Stage stage_{library_};
    platform::Renderer renderer_;
};

struct TapCase {
    const char* what;
    Point at;
    bool gateClosed;
    bool ripples;
};

TEST_F(TouchFeedbackTest, ATapThatNothingTakesRipplesWhereItLanded) {
    const TapCase cases[] = {
        {"a tap on the wall", kOnWall, false, true},
        {"a tap on a button", kOnButton, false, false},
        {"a tap on a button while input is held back", kOnButton, true, true},
    };
    // The stage is shared by the cases, so each one sets the gate afresh, open or closed, before
    // its tap.
    for (const TapCase& c : cases) {
        closeGate(c.gateClosed);
        stage_.runFrames(30);  // past any earlier ripple
        tap(c.at);
        EXPECT_EQ(feedback().rippling(stage_.nowMs()), c.ripples) << c.what;
        std::vector<platform::Rect> regions;
        feedback().rippleRegions(stage_.nowMs(), regions);
        // Stops the test here on a wrong count, as the next check reads the first region.
        ASSERT_EQ(regions.size(), c.ripples ? 1u : 0u) << c.what;
        if (c.ripples) EXPECT_TRUE(regions[0].contains(c.at)) << c.what;
        platform::CairoCanvas canvas(platform::Stage::kWidth, platform::Stage::kHeight);
        canvas.clear({0, 0, 0, 1});
        EXPECT_EQ(feedback().drawRipples(canvas, stage_.nowMs()), c.ripples) << c.what;
    }
}

TEST_F(TouchFeedbackTest, ARippleFadesWithinItsTimeAndLeavesNothingBehind) {
    tap(kOnWall);
    stage_.advanceBy(TouchFeedback::kRippleMs / 2);
    EXPECT_TRUE(feedback().rippling(stage_.nowMs()));
    // The two halves bring the clock to the end of the ripple's time, and at that moment it must
    // already be over.
    stage_.advanceBy(TouchFeedback::kRippleMs / 2);
    EXPECT_FALSE(feedback().rippling(stage_.nowMs()));
    platform::CairoCanvas canvas(platform::Stage::kWidth, platform::Stage::kHeight);
    EXPECT_FALSE(feedback().drawRipples(canvas, stage_.nowMs()));
}

TEST_F(TouchFeedbackTest, AButtonIsDrawnDarkerWhileHeldAndAMomentAfterAQuickTap) {
    // Taken before any press, as the look that both releases must bring back.
    const int plain = redAt(kOnButton);
    const std::uint64_t version = button()->version();
    stage_.pointerPress(kOnButton);
    const int held = redAt(kOnButton);
    // The button is pure red, 255, so held down it must show less than 204.
    EXPECT_LT(held, plain * 0.8) << "held down";
    // Ten frames are a third of a second, longer than the least time a press shows, so the release
    // below restores the plain look at once.
    stage_.runFrames(10);
    EXPECT_EQ(redAt(kOnButton), held) << "held down however long";
    stage_.pointerRelease(kOnButton);
    EXPECT_EQ(redAt(kOnButton), plain) << "held longer than the least time, released";

    tap(kOnButton);
    // Already released, but the least time has not run out, so the button stays dark.
    EXPECT_EQ(redAt(kOnButton), held) << "just tapped";
    // The extra 40 ms is a little more than one frame at 30 a second, which is 33.3 ms.
    stage_.advanceBy(TouchFeedback::kPressedAtLeastMs + 40);
    EXPECT_EQ(redAt(kOnButton), plain) << "a moment after the tap";
    // Only the picture knew: what queries read of the clip is as it was.
    EXPECT_EQ(button()->version(), version);
    // The darker look must come from neither another frame nor a glow.
    EXPECT_EQ(button()->currentFrame(), 1);
    EXPECT_FALSE(button()->glow().has_value());
}

TEST_F(TouchFeedbackTest, AButtonTheTapDisarmsShowsWhatItBecameAtOnce) {
    const int plain = redAt(kOnButton);
    stage_.pointerPress(kOnButton);
    // Between press and release, with no time passing. A button still armed would stay dark after
    // so quick a tap, as the test above shows; one that lost its button mode must not.
    button()->setButtonMode(false);  // as opening a spot takes its tap away
    stage_.pointerRelease(kOnButton);
    EXPECT_EQ(redAt(kOnButton), plain);
}

TEST_F(TouchFeedbackTest, ThePressDamagesItsButtonOnly) {
    platform::PictureDamage damage;
    // The first update reports the whole stage; taking it here leaves just the press for the next
    // one.
    damage.update(stage_.root());
    stage_.pointerPress(kOnButton);
    const std::vector<platform::Rect> pressed = damage.update(stage_.root());
    // With no regions the loop and the area limit below would pass without testing anything.
    ASSERT_FALSE(pressed.empty());
    double area = 0;
    for (const auto& r : pressed) {
        EXPECT_TRUE(r.contains(kOnButton));
        area += r.w * r.h;
    }
    // The button covers 1600 square units; 2500 leaves about five units on each side for soft
    // edges.
    EXPECT_LE(area, 50.0 * 50.0);
    stage_.advanceBy(TouchFeedback::kPressedAtLeastMs + 40);
    // The least time running out while the button is still held changes nothing in the picture.
    EXPECT_TRUE(damage.update(stage_.root()).empty()) << "held still";
    stage_.pointerRelease(kOnButton);
    EXPECT_FALSE(damage.update(stage_.root()).empty()) << "released";
    EXPECT_TRUE(damage.update(stage_.root()).empty()) << "released and still";
}

TEST_F(TouchFeedbackTest, TheWaitingControlsFadeOnlyWhileInputIsHeldBackForLong) {
    const int plain = redAt(kOnArrow);
    const int plainButton = redAt(kOnButton);
    closeGate(true);
    stage_.advanceBy(TouchFeedback::kBusyAfterMs / 2);
    closeGate(false);
    // Closed and open time together now come to one and a half times the limit, so this fails if
    // the open time were counted too.
    stage_.advanceBy(TouchFeedback::kBusyAfterMs);
    EXPECT_FALSE(feedback().busy()) << "a short hold (a scroll) passes unmarked";
    EXPECT_EQ(redAt(kOnArrow), plain);

    closeGate(true);
    // Read after the gate is closed, so that the rise checked below cannot come from closing it.
    const std::uint64_t before = stage_.pictureVersion();
    // The gate is looked at once a frame pass: within two of them of the time.
    stage_.advanceBy(TouchFeedback::kBusyAfterMs + 2 * 1000.0 / 30);
    EXPECT_TRUE(feedback().busy());
    EXPECT_GT(stage_.pictureVersion(), before) << "the faded look is drawn";
    EXPECT_LT(redAt(kOnArrow), plain * 0.5) << "the arrow is faded";
    EXPECT_EQ(redAt(kOnButton), plainButton) << "a control not registered keeps its look";
    EXPECT_TRUE(feedback().tintOf(*button()).plain());
    EXPECT_TRUE(stage_.root()->mouseChildren() == false) << "the gate is not opened by it";

    closeGate(false);
    // The gate is looked at in a frame pass, so opening it shows after one frame.
    stage_.runFrames(1);
    EXPECT_FALSE(feedback().busy());
    EXPECT_EQ(redAt(kOnArrow), plain);
}

// The real game: a tap on the bare wallpaper of level 1's first wall.
TEST(TouchFeedbackPictureTest, ARippleRepaintsItsSmallSquareForAMomentAndThenNothing) {
    std::ostringstream out;
    app::ScenarioRunner runner(test_support::gameLibrary(), test_support::gameRunnerOptions(), out);
    ASSERT_EQ(runner.run({"wait 6000", "ad close", "wait 2000", "tap play_btn", "tap next_btns", "tap L1",
                          "wait 3000", "tap level.Play_level", "wait 1000"}),
              0)
        << out.str();
    app::Session& session = runner.session();
    app::FramePainter painter;
    platform::CairoCanvas canvas(platform::Stage::kWidth, platform::Stage::kHeight);
    // The damage is asked for before the draw, as a real repaint does. The canvas is never
    // inspected; the tests below go by the regions.
    auto picture = [&] {
        std::vector<platform::Rect> regions = painter.damage(session, false);
        painter.draw(session, canvas);
        return regions;
    };
    // Uses up the damage of the first picture, so that later regions come from changes after it.
    picture();
    const Point wallpaper{560, 170};
    // A button at this point would take the tap, and there would be no ripple to follow.
    ASSERT_FALSE(session.stage().buttonAt(wallpaper));
    const platform::Rect ripple = TouchFeedback::rippleRegion(wallpaper);
    // Other parts of the level may be moving, so just the regions that meet the ripple's square
    // are counted.
    auto touches = [&](const std::vector<platform::Rect>& regions) {
        for (const auto& r : regions)
            if (r.intersects(ripple)) return true;
        return false;
    };
    ASSERT_EQ(runner.run({"tapat 560 170"}), 0);
    EXPECT_TRUE(painter.overlayDue(session));
    int repainted = 0;
    // Each turn takes the picture first and then moves on one frame, so the first picture is from
    // the moment of the tap. Thirty frames are one second, enough to see the ripple end.
    for (int frame = 0; frame < 30; ++frame) {
        const std::vector<platform::Rect> regions = picture();
        if (touches(regions)) {
            ++repainted;
            // A region may be up to twice the ripple's square, which leaves room for margins but
            // fails a repaint of the whole stage.
            for (const auto& r : regions)
                if (r.intersects(ripple)) EXPECT_LE(r.w * r.h, 2 * ripple.w * ripple.h) << "frame " << frame;
        }
        ASSERT_EQ(runner.run({"frames 1"}), 0);
    }
    // Every frame of the ripple, and one more to wipe it away; then the wall is still.
    const int rippleFrames = int(TouchFeedback::kRippleMs * 30 / 1000);
    // A ripple of 400 ms, say, would last 12 frames at 30 a second, and 12 to 14 repaints would
    // pass: the wiping frame and one for rounding are allowed on top.
    EXPECT_GE(repainted, rippleFrames);
    EXPECT_LE(repainted, rippleFrames + 2);
    EXPECT_FALSE(painter.overlayDue(session));
    EXPECT_FALSE(touches(picture()));
}

}  // namespace
