// A kept picture is held as the parts of it that are drawn on, where that saves enough: the
// parts hold every pixel that shows, and the picture painted from them is the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <vector>

#include "platform/cairo/cairo_canvas.h"
#include "platform/render/picture_parts.h"

namespace platform {

void PrintTo(const PixelRect& r, std::ostream* os) {
    *os << "(" << r.x0 << ", " << r.y0 << ")-(" << r.x1 << ", " << r.y1 << ")";
}

namespace {

struct Picture {
    int width, height;
    std::vector<std::uint32_t> pixels;
    Picture(int w, int h) : width(w), height(h), pixels(std::size_t(w) * std::size_t(h), 0) {}
    void paint(int x0, int y0, int x1, int y1, std::uint32_t argb = 0xff336699) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)] = argb;
    }
    std::vector<PixelRect> parts() const {
        return drawnParts(reinterpret_cast<const unsigned char*>(pixels.data()), width * 4, width, height);
    }
};

struct PartsCase {
    const char* name;
    Picture picture;
    std::vector<PixelRect> parts;
};

PartsCase framed() {
    // Four strips round a close-up, as its frame draws them.
    Picture p(640, 384);
    p.paint(0, 0, 640, 60), p.paint(0, 324, 640, 384), p.paint(0, 0, 100, 384), p.paint(540, 0, 640, 384);
    return {"a frame of four strips", p, {{0, 0, 640, 64}, {0, 64, 128, 320}, {512, 64, 640, 320}, {0, 320, 640, 384}}};
}

PartsCase apart() {
    // Two marks far apart, the lower right one in tiles cut short by the picture's edges.
    Picture p(300, 290);
    p.paint(10, 10, 20, 20), p.paint(270, 280, 271, 281, 0x01000000);
    return {"two marks far apart, one faint", p, {{0, 0, 64, 64}, {256, 256, 300, 290}}};
}

PartsCase full() {
    Picture p(640, 384);
    p.paint(0, 0, 640, 384);
    return {"drawn on all over", p, {}};
}

PartsCase small() {
    Picture p(200, 384);
    p.paint(0, 0, 10, 10);
    return {"too narrow for parts", p, {}};
}

TEST(PictureParts, HoldEveryPixelThatShowsWhereTheySaveAQuarter) {
    for (const PartsCase& c : {framed(), apart(), full(), small()}) {
        const std::vector<PixelRect> parts = c.picture.parts();
        EXPECT_EQ(parts, c.parts) << c.name;
        if (parts.empty()) continue;
        for (int y = 0; y < c.picture.height; ++y)
            for (int x = 0; x < c.picture.width; ++x) {
                if (!(c.picture.pixels[std::size_t(y) * std::size_t(c.picture.width) + std::size_t(x)] >> 24)) continue;
                int holding = 0;
                for (const PixelRect& r : parts) holding += x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1;
                ASSERT_EQ(holding, 1) << c.name << " at " << x << ", " << y;
            }
    }
}

TEST(PictureParts, APictureKeptInPartsPaintsAsDrawingInPlace) {
    auto frame = [](Canvas& c) {
        Paint paint;
        paint.gradient = true;
        paint.x1 = 800;
        paint.stops = {{0, {0.1, 0.1, 0.2, 0.7}}, {1, {0.3, 0.2, 0.1, 0.7}}};
        for (const double* r : {(const double[]){0, 0, 800, 70}, (const double[]){0, 410, 800, 70},
                                (const double[]){0, 0, 110, 480}, (const double[]){690, 0, 110, 480}}) {
            c.beginPath();
            c.rect(r[0], r[1], r[2], r[3]);
            c.fill(paint);
        }
    };
    CairoCanvas inPlace(800, 480);
    inPlace.clear({0.5, 0.6, 0.7, 1});
    frame(inPlace);
    CairoCanvas cached(800, 480);
    for (int pass = 0; pass < 3; ++pass) {  // in place, kept, from what was kept
        cached.clear({0.5, 0.6, 0.7, 1});
        cached.drawCached(1, 0, 0, 800, 480, frame);
    }
    EXPECT_EQ(cached.picturesReused(), 1u);
    EXPECT_LT(cached.cachedPixels(), 804u * 484u * 3 / 4) << "kept whole";
    // Blending through a picture rounds a little differently; nothing may move or go missing.
    int largest = 0;
    for (std::size_t i = 0; i < std::size_t(inPlace.stride()) * 480; ++i)
        largest = std::max(largest, std::abs(int(cached.pixels()[i]) - int(inPlace.pixels()[i])));
    EXPECT_LE(largest, 2);
}

}  // namespace
}  // namespace platform
