// The window draws at its own resolution, with the stage stretched by the canvas's
// transform, instead of drawing the stage's 800 by 480 and stretching that. The pictures
// must not change: for one screen of each level, the window's picture at scale 1 is the
// stage picture the scenario runner's `shot` draws, and at scale 2, averaged back down to
// the stage's size, it shows the same things in the same places (glows as wide, text
// as large), only its edges drawn finer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "app/frame_picture.h"
#include "app/script/scenario_runner.h"
#include "app/window/window_picture.h"
#include "platform/cairo/cairo_canvas.h"
#include "platform/render/renderer.h"
#include "platform/runtime/stage.h"
#include "test_support.h"
#include "walkthrough_screens.h"

namespace {

using Screen = test_support::WalkthroughScreen;
using test_support::playWalkthroughTo;

// One channel of the pixel at (x, y), averaged over the scale by scale block it covers.
int averaged(const platform::CairoCanvas& canvas, int scale, int x, int y, int channel) {
    int sum = 0;
    for (int dy = 0; dy < scale; ++dy) {
        const unsigned char* row = canvas.pixels() + std::size_t(y * scale + dy) * canvas.stride();
        for (int dx = 0; dx < scale; ++dx) sum += row[(x * scale + dx) * 4 + channel];
    }
    return (sum + scale * scale / 2) / (scale * scale);
}

struct WindowDifference {
    double mean = 0;      // over every channel of every pixel, out of 255
    std::size_t far = 0;  // pixels with a channel more than kFar apart
};
constexpr int kFar = 48;

WindowDifference compareWithStage(const platform::CairoCanvas& window, int scale, const platform::CairoCanvas& stage) {
    WindowDifference d;
    long total = 0;
    for (int y = 0; y < stage.height(); ++y) {
        const unsigned char* row = stage.pixels() + std::size_t(y) * stage.stride();
        for (int x = 0; x < stage.width(); ++x) {
            int pixel = 0;
            for (int c = 0; c < 4; ++c) {
                const int difference = std::abs(averaged(window, scale, x, y, c) - int(row[x * 4 + c]));
                total += difference;
                pixel = std::max(pixel, difference);
            }
            d.far += pixel > kFar;
        }
    }
    d.mean = double(total) / (4.0 * stage.width() * stage.height());
    return d;
}

class WindowPictureTest : public ::testing::TestWithParam<Screen> {};

TEST_P(WindowPictureTest, DrawnAtTheWindowsSizeItIsTheStagePicture) {
    std::ostringstream out;
    app::ScenarioRunner runner(test_support::gameLibrary(), test_support::gameRunnerOptions(), out);
    ASSERT_EQ(playWalkthroughTo(runner, GetParam()), 0) << out.str();

    // As the runner's `shot` draws it, and as the window drew it before: the stage's size.
    platform::CairoCanvas stage(platform::Stage::kWidth, platform::Stage::kHeight);
    stage.clear({0, 0, 0, 1});
    platform::Renderer renderer;
    app::drawFrame(runner.session(), renderer, stage);

    for (int scale : {1, 2}) {
        app::FramePainter painter;
        platform::CairoCanvas canvas(platform::Stage::kWidth * scale, platform::Stage::kHeight * scale);
        app::beginWindowPicture(canvas, painter.damage(runner.session(), false));
        painter.draw(runner.session(), canvas);
        const WindowDifference d = compareWithStage(canvas, scale, stage);
        if (scale == 1) {
            EXPECT_EQ(d.mean, 0) << "at scale 1";
        } else {
            // Finer edges shade differently when averaged; nothing may move, grow or go missing.
            EXPECT_LT(d.mean, 0.5) << "at scale " << scale;
            EXPECT_LT(d.far, std::size_t(platform::Stage::kWidth * platform::Stage::kHeight / 200))
                << "at scale " << scale;
        }
    }

    // Kept at its shape in a wider window, the same picture stands between black bars.
    app::FramePainter painter;
    const int bar = 100;
    platform::CairoCanvas wide(platform::Stage::kWidth + 2 * bar, platform::Stage::kHeight);
    const auto shown = app::beginWindowPicture(wide, painter.damage(runner.session(), false), platform::StageShape::Kept);
    painter.draw(runner.session(), wide);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], (platform::PixelRect{0, 0, wide.width(), wide.height()})) << "the bars are shown too";
    long differing = 0, litBars = 0;
    for (int y = 0; y < wide.height(); ++y) {
        const unsigned char* row = wide.pixels() + std::size_t(y) * wide.stride();
        const unsigned char* own = stage.pixels() + std::size_t(y) * stage.stride();
        for (int x = 0; x < wide.width(); ++x) {
            const unsigned char* px = row + x * 4;
            if (x < bar || x >= bar + platform::Stage::kWidth)
                litBars += (px[0] | px[1] | px[2]) != 0;
            else
                differing += std::memcmp(px, own + (x - bar) * 4, 4) != 0;
        }
    }
    EXPECT_EQ(litBars, 0);
    // A glow at the stage's edge blurs over a canvas that goes on beyond it: a few pixels
    // there may shade a level apart; nothing may move.
    EXPECT_LT(differing, platform::Stage::kWidth * platform::Stage::kHeight / 10000);
}

// A glow's radii are stage units: drawn at twice the size it reaches twice as many pixels.
TEST(WindowPictureGlowTest, AGlowKeepsItsReachOnTheStageAtEveryScale) {
    platform::Glow glow;
    glow.color = {0, 1, 0, 1};
    glow.blurX = glow.blurY = 8;
    glow.strength = 3;
    // How far from the square's right edge, in stage units, the glow still shows.
    auto reach = [&](int scale) {
        platform::CairoCanvas canvas(100 * scale, 60 * scale);
        canvas.clear({0, 0, 0, 1});
        canvas.mapStage(scale, scale);
        canvas.beginLayer();
        platform::Paint red;
        red.color = {1, 0, 0, 1};
        canvas.beginPath();
        canvas.rect(20, 20, 20, 20);
        canvas.fill(red);
        canvas.endLayer(1, &glow);
        const unsigned char* row = canvas.pixels() + std::size_t(30 * scale) * canvas.stride();
        int last = 40 * scale;
        for (int x = 40 * scale; x < canvas.width(); ++x)
            if (row[x * 4 + 1] > 8) last = x;  // green, native-endian ARGB
        return double(last + 1) / scale - 40;
    };
    const double atOne = reach(1);
    EXPECT_GT(atOne, 3);
    EXPECT_NEAR(reach(2), atOne, 1.5);
    EXPECT_NEAR(reach(3), atOne, 1.5);
}

INSTANTIATE_TEST_SUITE_P(OneBusyScreenPerLevel, WindowPictureTest,
                         ::testing::ValuesIn(test_support::busiestScreens()),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

}  // namespace
