/*
 * Draws small scenes on a CairoCanvas and checks the outcome mainly by reading stored pixels back,
 * with some checks on measured text widths, a saved PNG and a count of drawing callbacks. The
 * helpers at the top build paints, styles and rectangles; rgbaAt turns a buffer position into
 * channels, and near compares two such values and explains a mismatch. Most tests clear the canvas
 * first, which fixes the background and also drops leftover transforms, clips, saves and layers.
 * Drawing happens in user space, while the probed coordinates are device pixels, so expected
 * positions have to be worked out through the transform in force.
 */
#include "platform/cairo/cairo_canvas.h"

#include <gtest/gtest.h>

#include <cairo.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace platform {
namespace {

// Channels as stored: premultiplied, which equals the plain colour wherever the canvas is opaque.
struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
};

// Lets near and the streamed assertion messages print the four channels, so a failed check shows
// the actual colour.
std::ostream& operator<<(std::ostream& out, const Rgba& p) {
    return out << "rgba(" << p.r << ", " << p.g << ", " << p.b << ", " << p.a << ")";
}

// Rows are stride bytes apart and a pixel takes 4 bytes. The pixel is copied into a native 32-bit
// word with alpha in the top byte, then red, green and blue, so the shifts don't depend on byte
// order. There is no bounds check: x and y must lie on the canvas.
Rgba rgbaAt(const CairoCanvas& canvas, int x, int y) {
    uint32_t p = 0;
    std::memcpy(&p, canvas.pixels() + static_cast<size_t>(y) * canvas.stride() + static_cast<size_t>(x) * 4, 4);
    return {static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255), static_cast<int>(p & 255),
            static_cast<int>(p >> 24)};
}

::testing::AssertionResult near(const Rgba& actual, const Rgba& expected, int tolerance = 2) {
    // The tolerance applies to each channel separately and is inclusive. Zero demands an exact
    // match; the default of 2 leaves room for rounding in blends and gradients.
    const bool ok = std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
                    std::abs(actual.b - expected.b) <= tolerance && std::abs(actual.a - expected.a) <= tolerance;
    if (ok) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not within " << tolerance << " of " << expected;
}

// Color channels run from 0 to 1, while Rgba holds stored bytes from 0 to 255, hence the separate
// pair of pixel constants for comparisons.
const Color kBlack{0, 0, 0, 1};
const Color kWhite{1, 1, 1, 1};
const Rgba kBlackPixel{0, 0, 0, 255};
const Rgba kWhitePixel{255, 255, 255, 255};

Paint solid(double r, double g, double b, double a = 1) {
    Paint paint;
    paint.color = {r, g, b, a};
    return paint;
}

TextStyle textStyle(double size, bool bold = false, Color color = {0, 0, 0, 1}) {
    TextStyle style;
    style.size = size;
    style.bold = bold;
    style.color = color;
    return style;
}

// Starts a new path so that shapes from earlier calls aren't filled again. The rectangle stays the
// current path afterwards, because a fill doesn't consume it.
void fillRect(Canvas& canvas, double x, double y, double w, double h, const Paint& paint) {
    canvas.beginPath();
    canvas.rect(x, y, w, h);
    canvas.fill(paint);
}

// Columns holding any pixel that differs from the background; -1, -1 when there is none.
std::pair<int, int> inkColumns(const CairoCanvas& canvas, const Rgba& background) {
    int first = -1, last = -1;
    for (int x = 0; x < canvas.width(); ++x) {
        for (int y = 0; y < canvas.height(); ++y) {
            // Zero tolerance makes even the faintest anti-aliased pixel count as ink, so the range
            // can reach slightly past the solid part of a letter.
            if (!near(rgbaAt(canvas, x, y), background, 0)) {
                if (first < 0) first = x;
                last = x;
                // One differing pixel settles the column. This leaves only the inner loop; the
                // scan goes on to the right so that last can still move.
                break;
            }
        }
    }
    return {first, last};
}

class CairoCanvasTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so no drawing state carries over from
    // one test to another.
    CairoCanvas canvas{200, 120};
};

// The transform applies to the rectangle, while x and y name a device pixel that is probed after
// it. With a scale of 2 the rectangle covers 40..120 x 40..100, so pixel 119, 99 is the last one
// inside and 120, 99 is already outside.
struct FillCase {
    const char* name;
    Matrix transform;
    int x, y;
    bool inside;
};

TEST_F(CairoCanvasTest, FillCoversExactlyTheTransformedRectangle) {
    // The rectangle 20..60 x 20..50 in user space; pixel centres tested just inside and outside.
    const FillCase cases[] = {
        {"identity, top-left corner", {}, 20, 20, true},
        {"identity, bottom-right corner", {}, 59, 49, true},
        {"identity, left of it", {}, 19, 30, false},
        {"identity, right of it", {}, 60, 30, false},
        {"identity, below it", {}, 30, 50, false},
        {"translated, moved start", {.tx = 100, .ty = 10}, 120, 30, true},
        {"translated, old start", {.tx = 100, .ty = 10}, 30, 30, false},
        {"scaled twice, far corner", {.a = 2, .d = 2}, 119, 99, true},
        {"scaled twice, past it", {.a = 2, .d = 2}, 120, 99, false},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing also resets the transform. Without that, each case would be drawn under the
        // product of its own matrix and those of the cases before it.
        canvas.clear(kWhite);
        canvas.transform(c.transform);
        fillRect(canvas, 20, 20, 40, 30, solid(1, 0, 0));
        EXPECT_TRUE(near(rgbaAt(canvas, c.x, c.y), c.inside ? Rgba{255, 0, 0, 255} : kWhitePixel, 0));
    }
}

TEST_F(CairoCanvasTest, FillAndStrokeShareOnePathUntilBeginPath) {
    canvas.clear(kWhite);
    canvas.beginPath();
    canvas.rect(20, 20, 40, 40);
    canvas.fill(solid(0, 0, 1));
    // A stroke is centred on its path: 4 wide on the edge at x = 20, it covers 18..22. Pixel 18
    // therefore lies outside the fill and can only turn red if the path survived the fill, while
    // the middle at 40, 40 stays blue.
    canvas.stroke(solid(1, 0, 0), 4);
    EXPECT_TRUE(near(rgbaAt(canvas, 40, 40), {0, 0, 255, 255}, 0));
    EXPECT_TRUE(near(rgbaAt(canvas, 18, 40), {255, 0, 0, 255}, 0)) << "the stroke lost the filled path";

    canvas.beginPath();
    // Stroking an empty path must draw nothing. Had the old rectangle remained, pixel 18 would now
    // be green.
    canvas.stroke(solid(0, 1, 0), 4);
    EXPECT_TRUE(near(rgbaAt(canvas, 18, 40), {255, 0, 0, 255}, 0)) << "beginPath kept the old path";
}

TEST_F(CairoCanvasTest, LinearGradientRunsFromFirstToLastStop) {
    canvas.clear(kWhite);
    Paint gradient;
    gradient.gradient = true;
    gradient.x1 = 200;
    gradient.stops = {{0, {1, 0, 0, 1}}, {1, {0, 0, 1, 1}}};
    fillRect(canvas, 0, 0, 200, 120, gradient);
    // Colours are sampled at pixel centres, so the ends aren't pure. Pixel 0 sits at 0.5 / 200 =
    // 0.0025, giving red 254 and blue 1; pixel 100 sits at 0.5025, giving about 127 and 128.
    EXPECT_TRUE(near(rgbaAt(canvas, 0, 60), {254, 0, 1, 255}));
    EXPECT_TRUE(near(rgbaAt(canvas, 100, 60), {127, 0, 128, 255}));
    EXPECT_TRUE(near(rgbaAt(canvas, 199, 60), {1, 0, 254, 255}));
}

TEST_F(CairoCanvasTest, ClipRectLimitsDrawingInUserSpaceUntilRestore) {
    canvas.clear(kWhite);
    canvas.save();
    canvas.transform({.tx = 50, .ty = 10});
    canvas.clipRect(0, 0, 30, 20);  // device 50..80 x 10..30
    // After the translation this rectangle covers the whole canvas, so whatever stays white was
    // held back by the clip alone.
    fillRect(canvas, -50, -10, 200, 120, solid(0, 0, 1));
    canvas.restore();
    EXPECT_TRUE(near(rgbaAt(canvas, 50, 10), {0, 0, 255, 255}, 0));
    EXPECT_TRUE(near(rgbaAt(canvas, 79, 29), {0, 0, 255, 255}, 0));
    EXPECT_TRUE(near(rgbaAt(canvas, 49, 20), kWhitePixel, 0));
    EXPECT_TRUE(near(rgbaAt(canvas, 80, 20), kWhitePixel, 0));
    EXPECT_TRUE(near(rgbaAt(canvas, 60, 30), kWhitePixel, 0));

    // Pixel 10, 100 lies outside the former clip, so it turns green only if restore removed the
    // clip.
    fillRect(canvas, 0, 0, 200, 120, solid(0, 1, 0));
    EXPECT_TRUE(near(rgbaAt(canvas, 10, 100), {0, 255, 0, 255}, 0)) << "the clip outlived its restore";
}

TEST_F(CairoCanvasTest, ClipRectLeavesTheCurrentPathAlone) {
    canvas.clear(kWhite);
    canvas.beginPath();
    canvas.rect(10, 10, 100, 100);
    // Cairo's own clip works on the current path and clears it, so the canvas has to keep the
    // caller's path through this call. The later fill then covers the overlap of both rectangles,
    // 10..50 in each direction.
    canvas.clipRect(0, 0, 50, 50);
    canvas.fill(solid(1, 0, 0));
    EXPECT_TRUE(near(rgbaAt(canvas, 20, 20), {255, 0, 0, 255}, 0));
    EXPECT_TRUE(near(rgbaAt(canvas, 60, 20), kWhitePixel, 0));
}

TEST_F(CairoCanvasTest, LayerCompositesItsContentAsOneAtItsAlpha) {
    canvas.clear(kWhite);
    canvas.beginLayer();
    // Two overlapping opaque shapes: inside a layer the overlap must not be darker.
    fillRect(canvas, 20, 20, 60, 40, solid(1, 0, 0));
    fillRect(canvas, 50, 20, 60, 40, solid(1, 0, 0));
    canvas.endLayer(0.5, nullptr);
    // Half red over white keeps red at 255 and gives 255 * 0.5, about 128, for the others. Blended
    // one by one, the two shapes would leave about 64 in the overlap, which the probe at x = 65
    // would catch.
    const Rgba half{255, 128, 128, 255};
    EXPECT_TRUE(near(rgbaAt(canvas, 30, 30), half));
    EXPECT_TRUE(near(rgbaAt(canvas, 65, 30), half));
    EXPECT_TRUE(near(rgbaAt(canvas, 100, 30), half));
    EXPECT_TRUE(near(rgbaAt(canvas, 150, 30), kWhitePixel, 0));
}

TEST_F(CairoCanvasTest, NestedLayersMultiplyTheirAlphas) {
    canvas.clear(kWhite);
    canvas.beginLayer();
    canvas.beginLayer();
    fillRect(canvas, 20, 20, 60, 40, solid(0, 0, 0));
    canvas.endLayer(0.5, nullptr);
    canvas.endLayer(0.5, nullptr);
    // The alphas multiply to 0.5 * 0.5 = 0.25, so black over white leaves 255 * 0.75, about 191.
    EXPECT_TRUE(near(rgbaAt(canvas, 40, 40), {191, 191, 191, 255}));
}

// Uses the same blur on both axes and full glow alpha, so the tests vary only colour, radius,
// strength and side.
Glow glowOf(Color color, double blur, double strength, bool inner) {
    return Glow{.color = color, .alpha = 1, .blurX = blur, .blurY = blur, .strength = strength, .inner = inner};
}

struct GlowProbe {
    const char* name;
    int x, y;
    bool glows;
};

TEST_F(CairoCanvasTest, OuterGlowSurroundsTheShapeWithinItsRadius) {
    // A red square at device 60..100 x 40..80 with an 8 px green glow, drawn under a scale
    // so the radius is seen to be in device pixels.
    canvas.clear(kBlack);
    // The scale doubles the square but must leave the blur at 8 device pixels. If the radius were
    // scaled too, it would be 16 and reach the probes placed 12 px away, which have to stay black.
    canvas.transform({.a = 2, .d = 2});
    canvas.beginLayer();
    fillRect(canvas, 30, 20, 20, 20, solid(1, 0, 0));
    const Glow glow = glowOf({0, 1, 0, 1}, 8, 2, false);
    canvas.endLayer(1, &glow);

    const GlowProbe probes[] = {
        {"just left of the edge", 58, 60, true},  {"just below the edge", 80, 81, true},
        {"4 px right", 103, 60, true},            {"past the corner, diagonally", 101, 81, true},
        {"12 px left", 47, 60, false},            {"12 px above", 80, 27, false},
        {"far away", 180, 110, false},
    };
    for (const GlowProbe& probe : probes) {
        SCOPED_TRACE(probe.name);
        const Rgba p = rgbaAt(canvas, probe.x, probe.y);
        if (probe.glows) {
            EXPECT_GT(p.g, 20) << p;
            // The background is black and the glow pure green, so any red here would mean the
            // probe had hit the square itself or its edge.
            EXPECT_EQ(p.r, 0) << p;
            EXPECT_EQ(p.b, 0) << p;
        } else {
            EXPECT_TRUE(near(p, kBlackPixel, 0));
        }
    }
    EXPECT_TRUE(near(rgbaAt(canvas, 80, 60), {255, 0, 0, 255}, 0)) << "the glow must lie beneath the content";
    // Pixel 58 is nearer to the edge at 60 than pixel 54 is, so it must be the greener of the two.
    EXPECT_GT(rgbaAt(canvas, 58, 60).g, rgbaAt(canvas, 64 - 10, 60).g) << "the glow must fade outwards";
}

TEST_F(CairoCanvasTest, OuterGlowIsPartOfTheLayerAlpha) {
    canvas.clear(kBlack);
    canvas.beginLayer();
    fillRect(canvas, 60, 40, 40, 40, solid(1, 1, 1));
    const Glow glow = glowOf({0, 1, 0, 1}, 6, 1, false);
    canvas.endLayer(0.5, &glow);
    // Content composited over its glow first, then the whole at half: no green shows through.
    EXPECT_TRUE(near(rgbaAt(canvas, 80, 60), {128, 128, 128, 255}));
    const Rgba halo = rgbaAt(canvas, 58, 60);
    EXPECT_GT(halo.g, 10) << halo;
    // Even a fully saturated glow is halved by the layer alpha, to about 128. A higher value would
    // mean the glow had skipped that alpha.
    EXPECT_LT(halo.g, 129) << halo;
}

TEST_F(CairoCanvasTest, InnerGlowTintsJustInsideTheEdgeOnly) {
    canvas.clear(kWhite);
    canvas.beginLayer();
    fillRect(canvas, 40, 20, 80, 80, solid(0, 0, 1));  // a blue square at 40..120 x 20..100
    const Glow glow = glowOf({1, 0, 0, 1}, 6, 2, true);
    canvas.endLayer(1, &glow);

    const GlowProbe probes[] = {
        {"first pixel inside the left edge", 40, 60, true},
        {"two pixels inside the top edge", 80, 21, true},
        {"inside the bottom-right corner", 118, 98, true},
        {"the centre", 80, 60, false},
        {"10 px inside the right edge", 109, 60, false},
    };
    for (const GlowProbe& probe : probes) {
        SCOPED_TRACE(probe.name);
        const Rgba p = rgbaAt(canvas, probe.x, probe.y);
        if (probe.glows) {
            // The shape is pure blue, so red inside it can only come from the glow. Outside the
            // shape the white background already has full red, which is why those pixels are
            // compared exactly further down.
            EXPECT_GT(p.r, 60) << p;
        } else {
            EXPECT_TRUE(near(p, {0, 0, 255, 255}, 0));
        }
    }
    for (auto [x, y] : {std::pair{39, 60}, std::pair{80, 19}, std::pair{120, 100}, std::pair{150, 60}}) {
        EXPECT_TRUE(near(rgbaAt(canvas, x, y), kWhitePixel, 0)) << "outside at " << x << ", " << y;
    }
}

// Over transparency the anti-aliased edge is partly covered; a glow that mixes colours
// without weighting by coverage leaves colour channels above alpha, which composites wrongly.
TEST_F(CairoCanvasTest, GlowOnTransparencyKeepsPixelsPremultiplied) {
    for (bool inner : {false, true}) {
        SCOPED_TRACE(inner ? "inner" : "outer");
        canvas.clear({0, 0, 0, 0});
        canvas.beginLayer();
        canvas.beginPath();
        // Fractional radii produce many partly covered edge pixels, the ones where a wrong colour
        // mix would show.
        canvas.ellipse(100, 60, 50.3, 30.7);
        canvas.fill(solid(0.2, 0.2, 1, 0.8));
        const Glow glow = glowOf({1, 0.5, 0, 1}, 7, 3, inner);
        canvas.endLayer(0.9, &glow);
        int invalid = 0, tinted = 0;
        for (int y = 0; y < canvas.height(); ++y) {
            for (int x = 0; x < canvas.width(); ++x) {
                const Rgba p = rgbaAt(canvas, x, y);
                // In premultiplied storage a colour channel can't exceed alpha: full red at alpha
                // 128 is stored as 128, not 255.
                if (p.r > p.a || p.g > p.a || p.b > p.a) ++invalid;
                // The fill has far more blue than red and the glow has no blue, so red above blue
                // marks pixels the glow dominates. Counting them keeps the check above from
                // passing on a picture without a glow.
                if (p.r > p.b) ++tinted;
            }
        }
        EXPECT_EQ(invalid, 0);
        EXPECT_GT(tinted, 100) << "no glow drawn";
        EXPECT_EQ(rgbaAt(canvas, 5, 5).a, 0);
    }
}

TEST_F(CairoCanvasTest, ZeroStrengthGlowLeavesThePlainLayer) {
    CairoCanvas plain(200, 120);
    for (CairoCanvas* c : {&canvas, &plain}) {
        c->clear(kBlack);
        c->beginLayer();
        fillRect(*c, 60, 40, 40, 40, solid(1, 1, 1));
    }
    const Glow none = glowOf({0, 1, 0, 1}, 8, 0, false);
    canvas.endLayer(1, &none);
    plain.endLayer(1, nullptr);
    // Both canvases have the same size and received the same calls up to endLayer, so whole
    // buffers can be compared byte by byte.
    EXPECT_EQ(0, std::memcmp(canvas.pixels(), plain.pixels(), static_cast<size_t>(canvas.stride()) * 120));
}

TEST_F(CairoCanvasTest, TextInksNearItsBaselineAndAlignsByAdvance) {
    const TextStyle base = textStyle(20);
    const double width = canvas.textWidth("Room", base);
    ASSERT_GT(width, 30);
    ASSERT_LT(width, 70);

    struct AlignCase {
        TextAlign align;
        double inkStart;  // where the advance box begins, relative to x
    };
    // The advance box is placed relative to x = 100. If the width were 54, it would start at 100,
    // 73 or 46 and end 54 further on; the 3 px tolerance covers the space between the box and the
    // ink.
    for (const AlignCase& c : {AlignCase{TextAlign::Left, 0}, AlignCase{TextAlign::Center, -width / 2},
                               AlignCase{TextAlign::Right, -width}}) {
        SCOPED_TRACE(static_cast<int>(c.align));
        canvas.clear(kWhite);
        TextStyle style = base;
        style.align = c.align;
        canvas.text("Room", 100, 60, style);
        const auto [first, last] = inkColumns(canvas, kWhitePixel);
        // Stops before the checks below use first as a pixel column, since -1 would read outside
        // the row.
        ASSERT_GE(first, 0) << "no ink";
        EXPECT_NEAR(first, 100 + c.inkStart, 3);
        EXPECT_NEAR(last, 100 + c.inkStart + width, 3);
        // Cap height above the baseline, nothing below it for these letters.
        EXPECT_FALSE(near(rgbaAt(canvas, first + 1, 50), kWhitePixel, 40)) << "no stem at the R";
        for (int x = first; x <= last; ++x) EXPECT_TRUE(near(rgbaAt(canvas, x, 63), kWhitePixel, 0)) << x;
    }
}

TEST_F(CairoCanvasTest, TextWidthIsLinearDeterministicAndBoldIsWider) {
    const TextStyle regular = textStyle(16);
    const TextStyle bold = textStyle(16, true);
    const double one = canvas.textWidth("a", regular);
    EXPECT_GT(one, 0);
    EXPECT_DOUBLE_EQ(canvas.textWidth("aaa", regular), 3 * one) << "metrics must be unhinted and linear";
    EXPECT_LT(canvas.textWidth("Door", regular), canvas.textWidth("Door key", regular));
    EXPECT_GT(canvas.textWidth("Door", bold), canvas.textWidth("Door", regular));
    // Advances rounded to whole pixels would fail here: 9.3 at size 16 would become 9, but 18.6 at
    // size 32 would become 19 instead of 18.
    EXPECT_NEAR(canvas.textWidth("Door", textStyle(32)), 2 * canvas.textWidth("Door", regular), 1e-3);

    CairoCanvas other(800, 480);
    // Widths are in user units, so neither the canvas size nor its current scale may change them.
    other.transform({.a = 3, .d = 3});
    EXPECT_DOUBLE_EQ(other.textWidth("Door key", bold), canvas.textWidth("Door key", bold));
    EXPECT_EQ(canvas.textWidth("", regular), 0);
}

TEST_F(CairoCanvasTest, SameTextGivesTheSamePixelsOnAnyCanvas) {
    CairoCanvas other(200, 120);
    const TextStyle style = textStyle(18, true, {0.2, 0.4, 0.8, 1});
    for (CairoCanvas* c : {&canvas, &other}) {
        c->clear(kWhite);
        c->text("Grüße, 12:30", 10, 40, style);
    }
    EXPECT_EQ(0, std::memcmp(canvas.pixels(), other.pixels(), static_cast<size_t>(canvas.stride()) * 120));
    // Two blank canvases would also be equal, so this makes sure the text left ink.
    EXPECT_GE(inkColumns(canvas, kWhitePixel).first, 0);
}

TEST_F(CairoCanvasTest, WritePngWritesAReadableImage) {
    // The process id keeps test processes running at the same time from overwriting each other's
    // file.
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("cairo_canvas_test_" + std::to_string(::getpid()) + ".png");
    canvas.clear(kWhite);
    fillRect(canvas, 0, 0, 10, 10, solid(1, 0, 0));
    ASSERT_TRUE(canvas.writePng(path.string()));

    std::ifstream file(path, std::ios::binary);
    char signature[8] = {};
    file.read(signature, 8);
    EXPECT_EQ(0, std::memcmp(signature, "\x89PNG\r\n\x1a\n", 8));

    cairo_surface_t* loaded = cairo_image_surface_create_from_png(path.string().c_str());
    // Cairo returns a surface object even when loading fails, so the status has to be checked
    // before its size or data is used.
    ASSERT_EQ(cairo_surface_status(loaded), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(loaded), 200);
    EXPECT_EQ(cairo_image_surface_get_height(loaded), 120);
    uint32_t corner = 0;
    std::memcpy(&corner, cairo_image_surface_get_data(loaded), 4);
    EXPECT_EQ(corner, 0xFFFF0000u);
    cairo_surface_destroy(loaded);
    std::filesystem::remove(path);

    EXPECT_FALSE(canvas.writePng("/nonexistent-directory/shot.png"));
}

// Cairo refuses these calls by entering an error state that blanks every later frame.
TEST_F(CairoCanvasTest, MisuseNeverStopsLaterDrawing) {
    canvas.clear(kWhite);
    canvas.save();
    // A matrix with zero scale has no inverse, and Cairo answers one with a lasting error on the
    // context. The fill and the layer that follow run under it and must leave the canvas white.
    canvas.transform({.a = 0, .d = 0});
    fillRect(canvas, 0, 0, 200, 120, solid(0, 0, 0));
    canvas.beginLayer();
    canvas.endLayer(1, nullptr);
    canvas.restore();
    canvas.restore();                // one too many
    canvas.endLayer(1, nullptr);     // without a layer
    canvas.text("\xff\xfe broken", 10, 50, textStyle(0));
    // The byte c3 opens a two-byte UTF-8 sequence, but 28 is a plain parenthesis and can't
    // continue it, so the string is invalid at a normal text size too.
    canvas.text("\xc3\x28", 10, 50, textStyle(16));
    EXPECT_TRUE(near(rgbaAt(canvas, 100, 60), kWhitePixel, 0)) << "drawn under a singular transform";

    fillRect(canvas, 20, 20, 20, 20, solid(1, 0, 0));
    EXPECT_TRUE(near(rgbaAt(canvas, 30, 30), {255, 0, 0, 255}, 0));
    canvas.text("ok", 60, 60, textStyle(16));
    // The red square ends at column 39, so ink at column 60 or beyond shows that text is still
    // drawn.
    EXPECT_GE(inkColumns(canvas, kWhitePixel).second, 60);
}

TEST_F(CairoCanvasTest, CachedDrawingMatchesDrawingInPlaceAndIsKeptFromTheSecondDraw) {
    // An anti-aliased circle at a sub-pixel position, drawn in place and from the cache.
    auto drawing = [](Canvas& c) {
        c.beginPath();
        c.ellipse(20, 20, 15, 15);
        c.fill(solid(0.9, 0.3, 0.1));
    };
    CairoCanvas direct(200, 120), cached(200, 120);
    for (CairoCanvas* c : {&direct, &cached}) c->clear(kWhite);
    // The quarter and half pixel offsets put the circle's edge between pixels, where a kept
    // picture painted at a rounded position would differ visibly.
    direct.transform({1, 0, 0, 1, 40.25, 30.5});
    drawing(direct);
    int draws = 0;
    for (int frame = 0; frame < 3; ++frame) {
        cached.clear(kWhite);
        cached.transform({1, 0, 0, 1, 40.25, 30.5});
        // The box 5..35 just encloses the circle of radius 15 around 20, 20. The callback counts
        // its own runs, which shows when the picture is redrawn and when the kept one is used.
        cached.drawCached(7, 5, 5, 30, 30, [&](Canvas& c) {
            ++draws;
            drawing(c);
        });
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 200; ++x)
                ASSERT_TRUE(near(rgbaAt(cached, x, y), rgbaAt(direct, x, y), 3)) << x << "," << y;
    }
    EXPECT_EQ(draws, 2) << "drawn in place, then into the kept picture; the third frame paints it";

    // Under a scale a picture of its own is kept, drawn at that scale rather than resampled.
    for (int frame = 0; frame < 3; ++frame) {
        cached.clear(kWhite);
        cached.transform({2, 0, 0, 2, 0, 0});
        // The key is still 7, but the scale differs, so the earlier picture must not be reused.
        // Two more runs, one in place and one to fill the cache, bring the count from 2 to 4.
        cached.drawCached(7, 5, 5, 30, 30, [&](Canvas& c) {
            ++draws;
            drawing(c);
        });
    }
    EXPECT_EQ(draws, 4);
}

TEST_F(CairoCanvasTest, ClearDropsOpenLayersSavesAndClips) {
    canvas.clear(kWhite);
    canvas.save();
    canvas.transform({.tx = 100});
    canvas.clipRect(0, 0, 10, 10);
    canvas.beginLayer();
    canvas.save();
    // Clears while a layer, two saves, a translation and a clip are open. If the layer stayed
    // open, the next fill would land in it and not show; if the translation stayed, the square
    // would appear around x = 130, which is probed as well.
    canvas.clear(kBlack);
    fillRect(canvas, 20, 20, 20, 20, solid(0, 1, 0));
    EXPECT_TRUE(near(rgbaAt(canvas, 30, 30), {0, 255, 0, 255}, 0));
    EXPECT_TRUE(near(rgbaAt(canvas, 130, 30), kBlackPixel, 0));
}

}  // namespace
}  // namespace platform
