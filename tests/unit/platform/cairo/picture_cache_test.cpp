// The canvas's kept pictures must look like drawing in place: one busy screen of each level
// (level 3's close-up sits under a 0.84 scale) is drawn from the cache and compared, pixel by
// pixel, with the same screen drawn through a canvas that keeps nothing and, not telling its
// size, has nothing left out beneath opaque drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "app/frame_picture.h"
#include "app/script/scenario_runner.h"
#include "levels/level_catalog.h"
#include "platform/cairo/cairo_canvas.h"
#include "platform/render/renderer.h"
#include "platform/runtime/stage.h"
#include "test_support.h"
#include "walkthrough_screens.h"

namespace {

using platform::CairoCanvas;

// Hands every call to a CairoCanvas but keeps the interface's own drawCached, which draws
// in place, and pixelSize, which tells nothing: the picture as it is without the cache.
class CachelessCanvas : public platform::Canvas {
public:
    explicit CachelessCanvas(CairoCanvas& target) : c_(target) {}
    void save() override { c_.save(); }
    void restore() override { c_.restore(); }
    void transform(const platform::Matrix& m) override { c_.transform(m); }
    void clipRect(double x, double y, double w, double h) override { c_.clipRect(x, y, w, h); }
    void beginPath() override { c_.beginPath(); }
    void moveTo(double x, double y) override { c_.moveTo(x, y); }
    void lineTo(double x, double y) override { c_.lineTo(x, y); }
    void curveTo(double x1, double y1, double x2, double y2, double x3, double y3) override {
        c_.curveTo(x1, y1, x2, y2, x3, y3);
    }
    void closePath() override { c_.closePath(); }
    void rect(double x, double y, double w, double h) override { c_.rect(x, y, w, h); }
    void roundedRect(double x, double y, double w, double h, double r) override { c_.roundedRect(x, y, w, h, r); }
    void ellipse(double cx, double cy, double rx, double ry) override { c_.ellipse(cx, cy, rx, ry); }
    void fill(const platform::Paint& paint) override { c_.fill(paint); }
    void stroke(const platform::Paint& paint, double width) override { c_.stroke(paint, width); }
    void text(const std::string& utf8, double x, double y, const platform::TextStyle& style) override {
        c_.text(utf8, x, y, style);
    }
    double textWidth(const std::string& utf8, const platform::TextStyle& style) override {
        return c_.textWidth(utf8, style);
    }
    void beginLayer() override { c_.beginLayer(); }
    void endLayer(double alpha, const platform::Glow* glow) override { c_.endLayer(alpha, glow); }

private:
    CairoCanvas& c_;
};

using Screen = test_support::WalkthroughScreen;
using test_support::playWalkthroughTo;

struct CacheDifference {
    int largest = 0;        // the largest difference of one channel, out of 255
    std::size_t off = 0;    // pixels with a channel more than kNoticeable apart
};
constexpr int kNoticeable = 24;

CacheDifference compareCached(const CairoCanvas& a, const CairoCanvas& b) {
    CacheDifference d;
    for (int y = 0; y < a.height(); ++y) {
        const unsigned char* rowA = a.pixels() + std::size_t(y) * a.stride();
        const unsigned char* rowB = b.pixels() + std::size_t(y) * b.stride();
        for (int x = 0; x < a.width(); ++x) {
            int pixel = 0;
            for (int channel = 0; channel < 4; ++channel)
                pixel = std::max(pixel, std::abs(int(rowA[4 * x + channel]) - int(rowB[4 * x + channel])));
            d.largest = std::max(d.largest, pixel);
            if (pixel > kNoticeable) ++d.off;
        }
    }
    return d;
}

// A small drawing with what a kept picture must carry: a gradient, curves, a stroke, text.
void drawCacheSample(platform::Canvas& c) {
    platform::Paint gradient;
    gradient.gradient = true;
    gradient.x0 = 0, gradient.y0 = 0, gradient.x1 = 120, gradient.y1 = 80;
    gradient.stops = {{0, {0.9, 0.2, 0.1, 1}}, {1, {0.1, 0.3, 0.9, 1}}};
    c.beginPath();
    c.roundedRect(0, 0, 120, 80, 12);
    c.fill(gradient);
    c.beginPath();
    c.ellipse(60, 40, 30, 18);
    platform::Paint white;
    white.color = {1, 1, 1, 1};
    c.stroke(white, 3);
    c.text("Tarnwick", 10, 70, platform::TextStyle{18, true, platform::TextAlign::Left, {1, 1, 0.6, 1}});
}

struct Placement {
    const char* name;
    platform::Matrix matrix;
};

// Each transform is drawn three times through the cache (in place, filling it, from it)
// and once without it; the pictures must agree.
TEST(PictureCacheTransformTest, ScaledTurnedAndSubPixelPicturesMatchDrawingInPlace) {
    const Placement placements[] = {
        {"translated by a fraction", {1, 0, 0, 1, 40.3, 50.6}},
        {"scaled to 0.84", {0.84, 0, 0, 0.84, 100.45, 60.2}},
        {"scaled unevenly", {0.88, 0, 0, 0.84, 17.7, 33.1}},
        {"scaled up", {2.5, 0, 0, 2.5, 5.5, 3.25}},
        {"turned a sixth", {0.866, 0.5, -0.5, 0.866, 200.2, 40.9}},
        {"mirrored", {-1, 0, 0, 1, 300.6, 100.3}},
    };
    for (const Placement& p : placements) {
        CairoCanvas inPlace(400, 240);
        inPlace.clear({0, 0, 0, 1});
        CachelessCanvas uncached(inPlace);
        uncached.transform(p.matrix);
        uncached.drawCached(7, 0, 0, 120, 80, drawCacheSample);

        CairoCanvas cached(400, 240);
        for (int pass = 0; pass < 3; ++pass) {
            cached.clear({0, 0, 0, 1});
            cached.transform(p.matrix);
            cached.drawCached(7, 0, 0, 120, 80, drawCacheSample);
            EXPECT_EQ(cached.cachedPixels() > 0, pass > 0) << p.name << ": kept from the second draw on";
            const CacheDifference d = compareCached(cached, inPlace);
            EXPECT_LE(d.largest, 40) << p.name << ", pass " << pass;
            EXPECT_LE(d.off, 40u) << p.name << ", pass " << pass;
        }
    }
}

TEST(PictureCacheTransformTest, KeepsAtMostItsBudget) {
    constexpr std::size_t kStageScreen = 800 * 480;
    struct Case {
        int width, height;
        std::size_t budget;
    };
    // Three canvases' worth, and never less than six screens at the stage's size.
    for (const Case& c : {Case{200, 100, 6 * kStageScreen}, Case{800, 480, 6 * kStageScreen},
                          Case{1600, 960, 3 * 1600 * 960}}) {
        CairoCanvas canvas(c.width, c.height);
        EXPECT_EQ(canvas.cacheBudgetPixels(), c.budget) << c.width;
        // Far more pictures are drawn than fit.
        const std::uint64_t pictures = 2 * c.budget / (90 * 40);
        for (int pass = 0; pass < 2; ++pass)
            for (std::uint64_t key = 1; key <= pictures; ++key) canvas.drawCached(key, 0, 0, 90, 40, drawCacheSample);
        EXPECT_GT(canvas.cachedPixels(), c.budget / 2) << c.width;
        EXPECT_LE(canvas.cachedPixels(), c.budget) << c.width;
    }
}

class PictureCacheTest : public ::testing::TestWithParam<Screen> {
protected:
    static void SetUpTestSuite() { library = &test_support::gameLibrary(); }
    static platform::Library* library;
};

platform::Library* PictureCacheTest::library = nullptr;

TEST_P(PictureCacheTest, KeptPicturesMatchDrawingInPlace) {
    const Screen& screen = GetParam();
    std::ostringstream out;
    app::ScenarioRunner runner(*library, test_support::gameRunnerOptions(), out);
    ASSERT_EQ(playWalkthroughTo(runner, screen), 0) << screen.afterLine << "\n" << out.str();

    platform::Renderer renderer;
    CairoCanvas inPlace(platform::Stage::kWidth, platform::Stage::kHeight);
    inPlace.clear({0, 0, 0, 1});
    CachelessCanvas uncached(inPlace);
    app::drawFrame(runner.session(), renderer, uncached);

    CairoCanvas cached(platform::Stage::kWidth, platform::Stage::kHeight);
    cached.clear({0, 0, 0, 1});
    app::drawFrame(runner.session(), renderer, cached);  // seen once: nothing kept yet
    for (const char* pass : {"second draw, filling the cache", "third draw, from the cache"}) {
        cached.clear({0, 0, 0, 1});
        app::drawFrame(runner.session(), renderer, cached);
        ASSERT_GT(cached.cachedPixels(), 0u) << "the screen draws nothing from the cache";
        const CacheDifference d = compareCached(cached, inPlace);
        // Kept pictures sit within an eighth of a pixel of where they are painted: edges
        // may shade a little differently, nothing may move or go missing.
        EXPECT_LE(d.largest, 32) << pass;
        EXPECT_LE(d.off, std::size_t(platform::Stage::kWidth * platform::Stage::kHeight / 1000)) << pass;
    }
}

INSTANTIATE_TEST_SUITE_P(OneBusyScreenPerLevel, PictureCacheTest,
                         ::testing::ValuesIn(test_support::busiestScreens()),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

}  // namespace
