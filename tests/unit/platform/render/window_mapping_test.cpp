/*
 * Checks the mapping between window and stage coordinates both ways: input points going to the
 * stage, and stage rectangles going out to the window pixels to repaint. The tables hold worked
 * results for a window that stretches the 800 by 480 stage and for one that keeps its shape
 * between bars, where a StageFrame says which part the stage fills. Points are neither rounded nor
 * clamped, while rectangles grow outwards and are cut to the picture. The last test joins both
 * directions, so a change that only one of them follows fails there.
 */
#include "platform/render/window_mapping.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace platform {
namespace {

struct MappingCase {
    const char* what;
    double wx, wy;
    int windowW, windowH;
    double stageX, stageY;
};

TEST(WindowToStageTest, StretchesEachAxisToTheWindow) {
    // Each axis scales alone: x is wx * 800 / windowW and y is wy * 480 / windowH. In the wide and
    // short row, 800 of 1600 gives 400 and 120 of 240 gives 240. A drag outside the window maps
    // outside the stage, so -10 gives -5 and not 0.
    const MappingCase cases[] = {
        {"same size, top left", 0, 0, 800, 480, 0, 0},
        {"same size, bottom right", 800, 480, 800, 480, 800, 480},
        {"odd size, top left", 0, 0, 1601, 961, 0, 0},
        {"odd size, bottom right", 1601, 961, 1601, 961, 800, 480},
        {"odd size, centre", 800.5, 480.5, 1601, 961, 400, 240},
        {"odd size, one pixel in", 1, 1, 1601, 961, 800.0 / 1601, 480.0 / 961},
        {"1x1, top left", 0, 0, 1, 1, 0, 0},
        {"1x1, centre", 0.5, 0.5, 1, 1, 400, 240},
        {"1x1, bottom right", 1, 1, 1, 1, 800, 480},
        {"wide and short: x halves, y doubles", 800, 120, 1600, 240, 400, 240},
        {"narrow and tall: x doubles, y halves", 100, 480, 400, 960, 200, 240},
        {"outside the window while dragging", -10, 1000, 1600, 960, -5, 500},
    };
    for (const MappingCase& c : cases) {
        const Point p = windowToStage(c.wx, c.wy, c.windowW, c.windowH);
        EXPECT_NEAR(p.x, c.stageX, 1e-9) << c.what;
        EXPECT_NEAR(p.y, c.stageY, 1e-9) << c.what;
    }
}

TEST(WindowToStageTest, KeptAtItsShapeTheStageIsCentredBetweenBars) {
    // The smaller scale wins. At 1754 by 810 it is 810 / 480 = 1.6875, so the stage is 1350 wide
    // and each side bar is (1754 - 1350) / 2 = 202. A point on the left bar at x 100 maps to (100
    // - 202) / 1.6875, about -60.4, which is left of the stage.
    const MappingCase cases[] = {
        {"a wide phone: bars at the sides, left edge", 202, 0, 1754, 810, 0, 0},
        {"a wide phone: centre", 877, 405, 1754, 810, 400, 240},
        {"a wide phone: right edge", 1552, 810, 1754, 810, 800, 480},
        {"on the left bar", 100, 405, 1754, 810, -102 * 480.0 / 810, 240},
        {"a tall window: bars above and below", 400, 60, 800, 600, 400, 0},
        {"the stage's own shape: no bars", 800, 480, 1600, 960, 400, 240},
    };
    for (const MappingCase& c : cases) {
        const Point p = windowToStage(c.wx, c.wy, stageFrame(c.windowW, c.windowH, StageShape::Kept));
        EXPECT_NEAR(p.x, c.stageX, 1e-9) << c.what;
        EXPECT_NEAR(p.y, c.stageY, 1e-9) << c.what;
    }
    // Stretched, the frame maps as the plain scale does.
    const Point p = windowToStage(1000, 300, stageFrame(1754, 810, StageShape::Stretched));
    const Point q = windowToStage(1000, 300, 1754, 810);
    EXPECT_NEAR(p.x, q.x, 1e-9);
    EXPECT_NEAR(p.y, q.y, 1e-9);
}

TEST(StageToWindowPixelsTest, KeptAtItsShapeOnlyTheStagesPixelsAreRepainted) {
    const StageFrame frame = stageFrame(1754, 810, StageShape::Kept);  // 1350 wide from x 202
    const std::vector<PixelRect> whole = stageToWindowPixels({{0, 0, 800, 480}}, 1754, 810, frame);
    ASSERT_EQ(whole.size(), 1u);
    EXPECT_EQ(whole[0], (PixelRect{202, 0, 1552, 810}));
    // A rectangle of the stage lands beside the bar, shifted and scaled.
    const std::vector<PixelRect> small = stageToWindowPixels({{100, 100, 10, 10}}, 1754, 810, frame);
    ASSERT_EQ(small.size(), 1u);
    // 100 * 1.6875 = 168.75 rounds down to 168 and 110 * 1.6875 = 185.625 rounds up to 186, then
    // each side gets one pixel more. Only x has the bar's 202 added.
    EXPECT_EQ(small[0], (PixelRect{202 + 168 - 1, 168 - 1, 202 + 186 + 1, 186 + 1}));
}

TEST(WindowToStageTest, UsesTheGivenStageSize) {
    const Point p = windowToStage(300, 100, 600, 400, 1000, 200);
    EXPECT_DOUBLE_EQ(p.x, 500);
    EXPECT_DOUBLE_EQ(p.y, 50);
}

TEST(WindowToStageTest, DegenerateWindowAxisMapsToZeroWithoutAffectingTheOther) {
    // An axis of zero or negative size gives 0 instead of a division by it, and the other axis
    // still scales: 240 * 480 / 960 = 120.
    const Point zeroWidth = windowToStage(10, 240, 0, 960);
    EXPECT_EQ(zeroWidth.x, 0);
    EXPECT_DOUBLE_EQ(zeroWidth.y, 120);

    const Point zeroHeight = windowToStage(400, 10, 1600, 0);
    EXPECT_DOUBLE_EQ(zeroHeight.x, 200);
    EXPECT_EQ(zeroHeight.y, 0);

    const Point negative = windowToStage(5, 5, -1, -1);
    EXPECT_EQ(negative.x, 0);
    EXPECT_EQ(negative.y, 0);
}

struct PixelCase {
    const char* what;
    std::vector<Rect> stage;
    int windowW, windowH;
    std::vector<PixelRect> pixels;
};

TEST(StageToWindowPixelsTest, CoversEachRectangleWithWholePixelsOnce) {
    // Edges are scaled, rounded outwards, widened by a pixel and cut to the window. In the odd
    // size row 400 * 1201 / 800 = 600.5 gives 600 - 1 = 599, and 401 * 1201 / 800, just over 602,
    // gives 603 + 1 = 604. In the overlap row the second rectangle would cover x 4 to 16 and loses
    // what the first has up to 11.
    const PixelCase cases[] = {
        {"same size: a pixel more all round", {{10, 20, 30, 40}}, 800, 480, {{9, 19, 41, 61}}},
        {"twice the size", {{10, 20, 30, 40}}, 1600, 960, {{19, 39, 81, 121}}},
        {"fractions round outwards", {{10.25, 20.5, 0.5, 0.25}}, 800, 480, {{9, 19, 12, 22}}},
        {"odd size", {{400, 240, 1, 1}}, 1201, 721, {{599, 359, 604, 364}}},
        {"kept inside the picture", {{-50, 470, 900, 100}}, 800, 480, {{0, 469, 800, 480}}},
        {"outside and empty ones dropped", {{900, 10, 5, 5}, {10, 10, 0, 5}}, 800, 480, {}},
        {"a zero-sized window has no pixels", {{10, 10, 5, 5}}, 0, 480, {}},
        {"overlaps are cut away from the later one",
         {{0, 0, 10, 10}, {5, 0, 10, 10}},
         800,
         480,
         {{0, 0, 11, 11}, {11, 0, 16, 11}}},
    };
    for (const PixelCase& c : cases) EXPECT_EQ(stageToWindowPixels(c.stage, c.windowW, c.windowH), c.pixels) << c.what;
}

TEST(StageToWindowPixelsTest, WhatIsDrawnAtAPointIsWhereInputThereLands) {
    // A window pixel in the pixels covering a stage rectangle maps back into (or within a
    // pixel of) that rectangle, so what the player taps is what was drawn there.
    const Rect button{300, 200, 120, 48};
    for (auto [w, h] : {std::pair{800, 480}, {1600, 960}, {1201, 721}, {400, 240}}) {
        const auto pixels = stageToWindowPixels({button}, w, h);
        ASSERT_EQ(pixels.size(), 1u);
        // Uses pixel centres, since x1 and y1 are one past the last pixel covered.
        const Point topLeft = windowToStage(pixels[0].x0 + 0.5, pixels[0].y0 + 0.5, w, h);
        const Point bottomRight = windowToStage(pixels[0].x1 - 0.5, pixels[0].y1 - 0.5, w, h);
        // The size of a window pixel in stage units. Rounding and the margin put the outermost
        // pixel's centre at most 1.5 pixels beyond the button's edge, so 2 leaves room. At 800 by
        // 480 the left centre is 299.5 for an edge at 300.
        const double pixelX = 800.0 / w, pixelY = 480.0 / h;
        EXPECT_NEAR(topLeft.x, button.x, 2 * pixelX) << w << "x" << h;
        EXPECT_NEAR(topLeft.y, button.y, 2 * pixelY) << w << "x" << h;
        EXPECT_NEAR(bottomRight.x, button.right(), 2 * pixelX) << w << "x" << h;
        EXPECT_NEAR(bottomRight.y, button.bottom(), 2 * pixelY) << w << "x" << h;
    }
}

}  // namespace
}  // namespace platform
