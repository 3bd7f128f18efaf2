// Drawing beneath opaque rectangles drawn later is left out, and only that: whatever a
// layer's opacity or glow, a mask, a turn or an anti-aliased seam would let show is drawn.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/cairo/cairo_canvas.h"
#include "platform/runtime/library.h"
#include "platform/render/opaque_cover.h"
#include "platform/render/renderer.h"
#include "platform/runtime/stage.h"

namespace platform {
namespace {

// A bigger order is drawn later: a rectangle of order 5 can hide a drawing of order 4, but not one
// of order 5 or 6.
struct CoverCase {
    const char* name;
    Rect seen;
    std::vector<std::pair<Rect, int>> areas;  // each with the order that paints it
    int order;
    Rect extent;
    bool hidden;
};

TEST(OpaqueCoverTest, HidesOnlyWhatLiesWhollyBeneathRectanglesDrawnLater) {
    const Rect screen{0, 0, 2400, 1440};
    // Both together reach from 0 to 2400, the screen's width, without a gap. Painted at orders 5
    // and 7, they leave a drawing of order 6 with the panel above it but the backdrop beneath.
    const Rect backdrop{0, 0, 2070, 1440}, panel{2070, 0, 330, 1440};
    // Runs from -1590 to 3534, past the screen on both sides; the parts beyond the screen need no
    // cover.
    const Rect wall{-1590, 0, 5124, 1452};
    // Several cases sit close to a limit. The 800 by 600 rectangle starts at x = 100: an extent
    // from 101 is too near its soft edge, one from 102 is clear. A seam at 1035.86 leaves pixel
    // column 1035 partly covered by each side, so nothing across it is hidden; a backdrop 1037
    // wide covers that column whole. The 40 by 40 rectangle has at least ten pixels to spare round
    // its drawing, so its size alone rules it out.
    const CoverCase cases[] = {
        {"drawn before the rectangle", screen, {{{100, 100, 800, 600}, 5}}, 4, {200, 200, 100, 100}, true},
        {"drawn after it", screen, {{{100, 100, 800, 600}, 5}}, 6, {200, 200, 100, 100}, false},
        {"the rectangle's own drawing", screen, {{{100, 100, 800, 600}, 5}}, 5, {200, 200, 100, 100}, false},
        {"reaching past its edge", screen, {{{100, 100, 800, 600}, 5}}, 4, {50, 200, 100, 100}, false},
        {"on its anti-aliased edge", screen, {{{100, 100, 800, 600}, 5}}, 4, {101, 200, 100, 100}, false},
        {"clear of its edge", screen, {{{100, 100, 800, 600}, 5}}, 4, {102, 200, 100, 100}, true},
        {"beyond the picture past a rectangle on its edge", screen, {{screen, 5}}, 4, wall, true},
        {"beside a backdrop and a panel that meet on a pixel's edge", screen, {{backdrop, 5}, {panel, 7}}, 4, wall,
         true},
        {"drawn between the backdrop and the panel", screen, {{backdrop, 5}, {panel, 7}}, 6, wall, false},
        {"where they meet inside a pixel", {0, 0, 1201, 721},
         {{{0, 0, 1035.86, 721}, 5}, {{1035.86, 0, 165.14, 721}, 7}}, 4, {-10, 0, 1300, 730}, false},
        {"where they overlap by a pixel", {0, 0, 1201, 721},
         {{{0, 0, 1037, 721}, 5}, {{1035.86, 0, 165.14, 721}, 7}}, 4, {-10, 0, 1300, 730}, true},
        {"beneath a rectangle too small to count", screen, {{{100, 100, 40, 40}, 5}}, 4, {110, 110, 10, 10}, false},
        {"wholly beyond the picture", screen, {}, 4, {3000, 100, 50, 50}, true},
        {"with no extent at all", screen, {{screen, 5}}, 4, {200, 200, 0, 0}, false},
    };
    for (const CoverCase& c : cases) {
        OpaqueCover cover;
        // The cover is told the seen part, given its rectangles and settled before it is asked. A
        // new one for each case keeps earlier rectangles out.
        cover.begin(c.seen);
        for (const auto& [area, order] : c.areas) cover.add(area, order);
        cover.settle();
        EXPECT_EQ(cover.hides(c.order, c.extent), c.hidden) << c.name;
    }
}

// A wall of three shapes and, over it, what may or may not hide it: a backdrop and a panel
// side by side that together cover the stage, a veil that lets it show, a turned card.
const char* kCoverLibrary = R"({
  "frameRate": 30,
  "symbols": {
    "Wall": {"shapes": [
      {"rect": [-40, 0, 180, 60], "fill": "#123456"},
      {"rect": [10, 10, 20, 20], "fill": "#123456"},
      {"ellipse": [60, 30, 10, 10], "fill": "#123456"}]},
    "Backdrop": {"shapes": [
      {"rect": [0, 0, 70, 60], "fill": {"linear": [0, 0, 70, 0], "stops": [[0, "#804020"], [1, "#a06030"]]}}]},
    "Panel": {"shapes": [{"rect": [0, 0, 30, 60], "fill": "#203040"}]},
    "Veil": {"shapes": [
      {"rect": [0, 0, 100, 60], "fill": {"linear": [0, 0, 100, 0], "stops": [[0, "#000000"], [1, "#00000080"]]}}]},
    "Card": {"shapes": [{"rect": [-20, -20, 140, 100], "fill": "#405060"}]},
    "Root": {"children": [
      {"name": "wall", "symbol": "Wall"},
      {"name": "backdrop", "symbol": "Backdrop"},
      {"name": "panel", "symbol": "Panel", "x": 70},
      {"name": "veil", "symbol": "Veil", "visible": false},
      {"name": "card", "symbol": "Card", "rotation": 3, "visible": false}
    ]}
  }
})";

// Counts the wall's fills, and can keep its size to itself as a canvas that leaves nothing out.
class WatchedCanvas : public CairoCanvas {
public:
    WatchedCanvas(int width, int height, bool sized) : CairoCanvas(width, height), sized_(sized) {}
    void fill(const Paint& paint) override {
        // The wall's three shapes share this colour and nothing else in the library has it, so an
        // exact match counts wall fills alone.
        if (paint.color == Color{0x12 / 255.0, 0x34 / 255.0, 0x56 / 255.0, 1}) ++wallFills;
        CairoCanvas::fill(paint);
    }
    std::optional<PixelSize> pixelSize() const override {
        return sized_ ? CairoCanvas::pixelSize() : std::nullopt;
    }
    int wallFills = 0;

private:
    bool sized_;
};

class CoveredWallTest : public ::testing::Test {
protected:
    CoveredWallTest() {
        library.loadText(kCoverLibrary, "cover.json");
        library.resolve();
        stage = std::make_unique<Stage>(library);
        stage->setRoot(stage->instantiate("Root", "root"));
    }
    Clip& clip(const char* name) { return *stage->root()->child(name); }

    Library library;
    std::unique_ptr<Stage> stage;
};

struct WallCase {
    const char* name;
    std::function<void(Clip& root)> change;
    bool wallDrawn;
    // The stage is 100 by 60 units, so the default is one pixel to a unit. At 300 by 180 the seam
    // at 70 falls on pixel 210 exactly; at 101 by 61 it falls at 70.7, inside a pixel.
    int width = 100, height = 60;
};

TEST_F(CoveredWallTest, TheWallIsLeftOutOnlyWhereNothingOfItCanShow) {
    const WallCase cases[] = {
        {"beneath the backdrop and the panel", [](Clip&) {}, false},
        {"at three times the size", [](Clip&) {}, false, 300, 180},
        {"where backdrop and panel meet inside a pixel", [](Clip&) {}, true, 101, 61},
        {"with the panel gone", [](Clip& r) { r.child("panel")->setVisible(false); }, true},
        {"with the panel half transparent", [](Clip& r) { r.child("panel")->setAlpha(0.5); }, true},
        {"with the panel masked", [](Clip& r) { r.child("panel")->setMask(Rect{0, 0, 100, 40}); }, true},
        {"with the wall glowing over the panel's edge",
         [](Clip& r) {
             Glow glow;
             glow.blurX = glow.blurY = 8;
             r.child("wall")->setGlow(glow);
         },
         true},
        {"with the wall raised over them", [](Clip& r) { r.child("wall")->setRaised(true); }, true},
        {"beneath a veil only", [](Clip& r) {
             // The veil is left alone over the wall. Its gradient ends at alpha 0x80, so the wall
             // shows through towards the right.
             r.child("backdrop")->setVisible(false), r.child("panel")->setVisible(false);
             r.child("veil")->setVisible(true);
         }, true},
        {"beneath a turned card only", [](Clip& r) {
             // Turned by 3 degrees, the card still reaches past all four corners of the stage, but
             // a turned rectangle does not count as cover.
             r.child("backdrop")->setVisible(false), r.child("panel")->setVisible(false);
             r.child("card")->setVisible(true);
         }, true},
    };
    for (const WallCase& c : cases) {
        // One stage serves all the cases, so a new root keeps a change from carrying over to the
        // next.
        stage->setRoot(stage->instantiate("Root", "root"));
        c.change(*stage->root());
        WatchedCanvas covered(c.width, c.height, true), everything(c.width, c.height, false);
        for (WatchedCanvas* canvas : {&covered, &everything}) {
            canvas->clear({0, 0, 0, 1});
            canvas->mapStage(c.width / 100.0, c.height / 60.0);
            Renderer().render(*stage->root(), *canvas);
        }
        // Proves that the wall's fills are there to be missed, whatever the case changed.
        EXPECT_EQ(everything.wallFills, 3) << c.name;
        // The wall goes or stays as a whole: with the panel gone, its 20 by 20 rectangle at (10,
        // 10) still lies under the backdrop, yet all three fills are expected.
        EXPECT_EQ(covered.wallFills, c.wallDrawn ? 3 : 0) << c.name;
        // Compared byte for byte, with no tolerance: leaving the wall out must not alter the
        // picture at all.
        EXPECT_EQ(std::memcmp(covered.pixels(), everything.pixels(), std::size_t(covered.stride()) * c.height), 0)
            << c.name << ": the picture changed";
    }
}

}  // namespace
}  // namespace platform
