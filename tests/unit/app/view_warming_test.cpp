// Idle warming in a real level: after the game idled on a screen, turning to the next wall or
// opening a close-up paints pictures kept ahead, and the picture is the one drawn in place.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "app/frame_picture.h"
#include "app/script/scenario_runner.h"
#include "app/view_warming.h"
#include "platform/cairo/cairo_canvas.h"
#include "platform/render/renderer.h"
#include "platform/runtime/stage.h"
#include "test_support.h"

namespace {

using platform::CairoCanvas;

// Level 1's first wall, settled: no close-up open, nothing moving.
const std::vector<std::string> kFirstWall = {"wait 6000", "ad close", "wait 2000", "tap play_btn", "tap next_btns",
                                             "tap L1",    "wait 3000", "tap level.Play_level", "wait 1000"};

struct Played {
    std::ostringstream out;
    app::ScenarioRunner runner{test_support::gameLibrary(), test_support::gameRunnerOptions(), out};
    CairoCanvas canvas{platform::Stage::kWidth, platform::Stage::kHeight};
    platform::Renderer renderer;

    void draw() {
        canvas.clear({0, 0, 0, 1});
        app::drawFrame(runner.session(), renderer, canvas);
    }
};

using test_support::largestDifference;

TEST(ViewWarmingTest, TurningOrOpeningACloseUpAfterIdlingPaintsPicturesKeptAhead) {
    for (const char* move : {"tap level.RightBtn", "tap level.LeftBtn", "tap level.Clip1.m3"}) {
        Played idled, cold;
        ASSERT_EQ(idled.runner.run(kFirstWall), 0) << idled.out.str();
        ASSERT_EQ(cold.runner.run(kFirstWall), 0) << cold.out.str();
        idled.draw();
        cold.draw();

        app::ViewWarming warming(idled.runner.session());
        warming.drewOn(idled.canvas);
        int slices = 0;
        while (warming.warm() && slices < 1000) ++slices;
        EXPECT_LT(slices, 1000) << move << ": warming never ends";
        EXPECT_FALSE(warming.warm()) << move << ": warming goes on while nothing changed";

        ASSERT_EQ(idled.runner.run({move}), 0) << idled.out.str();
        ASSERT_EQ(cold.runner.run({move}), 0) << cold.out.str();
        const std::size_t idledBefore = idled.canvas.picturesReused(), coldBefore = cold.canvas.picturesReused();
        idled.draw();
        cold.draw();
        const std::size_t idledReused = idled.canvas.picturesReused() - idledBefore;
        const std::size_t coldReused = cold.canvas.picturesReused() - coldBefore;
        // The cold canvas reuses what the two screens share (the inventory, the arrows); the
        // idled one the new view's own pictures too.
        EXPECT_GT(idledReused, coldReused + 3) << move;
        EXPECT_LE(largestDifference(idled.canvas, cold.canvas), 32) << move;
    }
}

TEST(ViewWarmingTest, ThePicturesOfTheScreenShownAreKeptFromItsFirstDraw) {
    Played idled, cold;
    ASSERT_EQ(idled.runner.run(kFirstWall), 0) << idled.out.str();
    ASSERT_EQ(cold.runner.run(kFirstWall), 0) << cold.out.str();
    idled.draw();
    cold.draw();
    app::ViewWarming warming(idled.runner.session());
    warming.drewOn(idled.canvas);
    warming.warm(app::ViewWarming::Clock::now() + std::chrono::seconds(10));
    // Without warming, a screen drawn once keeps only the pictures it drew twice over.
    const std::size_t idledBefore = idled.canvas.picturesReused(), coldBefore = cold.canvas.picturesReused();
    idled.draw();
    cold.draw();
    EXPECT_GT(idled.canvas.picturesReused() - idledBefore, cold.canvas.picturesReused() - coldBefore + 5);
}

}  // namespace
