// Pictures kept ahead by a warming walk: the first real draw paints them instead of drawing,
// they look like drawing in place, a walk stops at its deadline, and warming never pushes
// out the pictures of the screen shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "platform/cairo/cairo_canvas.h"
#include "platform/render/picture_warming.h"
#include "test_support.h"

namespace {

using platform::CairoCanvas;
using platform::Canvas;
using platform::PictureWarming;
using Clock = PictureWarming::Clock;

constexpr auto kAmpleTime = std::chrono::seconds(10);

// A busy little drawing: a gradient, a curve, a stroke, text.
void drawWarmingSample(Canvas& c) {
    platform::Paint gradient;
    gradient.gradient = true;
    gradient.x1 = 100, gradient.y1 = 60;
    gradient.stops = {{0, {0.9, 0.2, 0.1, 1}}, {1, {0.1, 0.3, 0.9, 1}}};
    c.beginPath();
    c.roundedRect(0, 0, 100, 60, 10);
    c.fill(gradient);
    c.beginPath();
    c.ellipse(50, 30, 25, 15);
    platform::Paint white;
    white.color = {1, 1, 1, 1};
    c.stroke(white, 3);
    c.text("Tarnwick", 8, 52, platform::TextStyle{16, true, platform::TextAlign::Left, {1, 1, 0.6, 1}});
}

// The screen: a parent transform, then the sample under a key, as the renderer nests them.
void drawScreen(Canvas& c, const platform::Matrix& parent, const platform::Matrix& local, std::uint64_t key,
                int* drawn = nullptr) {
    c.save();
    c.transform(parent);
    c.save();
    c.transform(local);
    c.drawCached(key, 0, 0, 100, 60, [&](Canvas& target) {
        if (drawn) ++*drawn;
        drawWarmingSample(target);
    });
    c.restore();
    c.restore();
}

using test_support::largestDifference;

TEST(PictureWarmingTest, TheFirstDrawPaintsWhatWarmingKeptAndLooksLikeDrawingInPlace) {
    struct Case {
        const char* name;
        platform::Matrix parent, local;
    };
    const Case cases[] = {
        {"whole pixels", {1, 0, 0, 1, 0, 0}, {1, 0, 0, 1, 40, 30}},
        {"a fraction of a pixel off", {1, 0, 0, 1, 10.3, 0.7}, {1, 0, 0, 1, 40.45, 30.2}},
        {"under a close-up's scale", {1, 0, 0, 1, 0, 0}, {0.84, 0, 0, 0.84, 101.37, 57.91}},
        {"turned and scaled", {2, 0, 0, 2, 0, 0}, {0.866, 0.5, -0.5, 0.866, 60.2, 10.9}},
    };
    for (const Case& c : cases) {
        CairoCanvas inPlace(400, 240);
        inPlace.clear({0, 0, 0, 1});
        inPlace.save();
        inPlace.transform(c.parent);
        inPlace.transform(c.local);
        drawWarmingSample(inPlace);
        inPlace.restore();

        CairoCanvas canvas(400, 240);
        canvas.clear({0, 0, 0, 1});
        PictureWarming walk(canvas, Clock::now() + kAmpleTime);
        drawScreen(walk, c.parent, c.local, 7);
        EXPECT_TRUE(walk.complete()) << c.name;
        EXPECT_EQ(walk.picturesMade(), 1) << c.name;
        EXPECT_GT(canvas.cachedPixels(), 0u) << c.name;

        int drawn = 0;
        canvas.clear({0, 0, 0, 1});
        drawScreen(canvas, c.parent, c.local, 7, &drawn);
        EXPECT_EQ(drawn, 0) << c.name << ": drawn afresh, not painted from the kept picture";
        EXPECT_EQ(canvas.picturesReused(), 1u) << c.name;
        EXPECT_LE(largestDifference(canvas, inPlace), 40) << c.name;
    }
}

TEST(PictureWarmingTest, AWalkPastItsDeadlineKeepsNothingAndSaysSo) {
    CairoCanvas canvas(400, 240);
    canvas.clear({0, 0, 0, 1});
    PictureWarming walk(canvas, Clock::now() - std::chrono::milliseconds(1));
    drawScreen(walk, {}, {1, 0, 0, 1, 10, 10}, 7);
    EXPECT_FALSE(walk.complete());
    EXPECT_FALSE(walk.outOfRoom());
    EXPECT_EQ(canvas.cachedPixels(), 0u);
}

TEST(PictureWarmingTest, WhatAClipHidesIsNotKeptAheadNorWhenDrawn) {
    auto drawMasked = [](Canvas& c) {
        c.save();
        c.clipRect(0, 0, 100, 100);
        drawScreen(c, {}, {1, 0, 0, 1, 150, 10}, 7);  // a page scrolled out of the mask
        drawScreen(c, {}, {1, 0, 0, 1, 50, 50}, 8);   // partly inside it
        c.restore();
    };
    CairoCanvas warmed(400, 240);
    warmed.clear({0, 0, 0, 1});
    PictureWarming walk(warmed, Clock::now() + kAmpleTime);
    drawMasked(walk);
    EXPECT_TRUE(walk.complete());
    EXPECT_EQ(walk.picturesMade(), 1);

    CairoCanvas drawn(400, 240);
    for (int pass = 0; pass < 3; ++pass) {
        drawn.clear({0, 0, 0, 1});
        drawMasked(drawn);
    }
    EXPECT_EQ(drawn.cachedPixels(), warmed.cachedPixels());
    EXPECT_EQ(drawn.picturesReused(), 1u);
}

TEST(PictureWarmingTest, APictureReachingPastTheCanvasKeepsWhatShowsAndServesOnlyItsPlace) {
    // The sample scaled three times over, 300 by 180, on a canvas of 200 by 100.
    auto drawAt = [](Canvas& c, double x) {
        c.save();
        c.transform({3, 0, 0, 3, x, -20});
        c.drawCached(7, 0, 0, 100, 60, drawWarmingSample);
        c.restore();
    };
    CairoCanvas cached(200, 100);
    for (double x : {-50.0, -50.0, -50.0, -38.0, -38.0, -38.0}) {
        CairoCanvas inPlace(200, 100);
        inPlace.clear({0, 0, 0, 1});
        inPlace.save();
        inPlace.transform({3, 0, 0, 3, x, -20});
        drawWarmingSample(inPlace);
        inPlace.restore();
        cached.clear({0, 0, 0, 1});
        drawAt(cached, x);
        EXPECT_LE(cached.cachedPixels(), 2 * 210u * 110u) << "more than the canvas shows is kept";
        EXPECT_LE(largestDifference(cached, inPlace), 40) << "at " << x;
    }
}

TEST(PictureWarmingTest, WarmingMakesRoomOnlyFromPicturesTheScreenShownDoesNotUse) {
    // Each picture is about a quarter of the canvas: the cache holds some hundreds of them.
    CairoCanvas canvas(200, 120);
    const std::uint64_t shown = 1;
    for (int pass = 0; pass < 2; ++pass) {  // kept from its second draw
        canvas.clear({0, 0, 0, 1});
        drawScreen(canvas, {}, {1, 0, 0, 1, 10, 10}, shown);
    }
    ASSERT_GT(canvas.cachedPixels(), 0u);

    PictureWarming walk(canvas, Clock::now() + kAmpleTime);
    const std::uint64_t moreThanFit = 2 * canvas.cacheBudgetPixels() / (100 * 60);
    for (std::uint64_t key = 100; key < 100 + moreThanFit && walk.complete(); ++key)
        drawScreen(walk, {}, {1, 0, 0, 1, 20, 20}, key);
    EXPECT_TRUE(walk.outOfRoom());
    EXPECT_LE(canvas.cachedPixels(), canvas.cacheBudgetPixels());

    int drawn = 0;
    canvas.clear({0, 0, 0, 1});
    drawScreen(canvas, {}, {1, 0, 0, 1, 10, 10}, shown, &drawn);
    EXPECT_EQ(drawn, 0) << "the screen shown lost its picture to warming";

    // Once a picture no longer shows, warming may reuse its room.
    canvas.clear({0, 0, 0, 1});
    PictureWarming later(canvas, Clock::now() + kAmpleTime);
    drawScreen(later, {}, {1, 0, 0, 1, 20, 20}, 99);
    EXPECT_TRUE(later.complete());
    EXPECT_EQ(later.picturesMade(), 1);
}

}  // namespace
