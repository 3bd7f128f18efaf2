// Drawing order: a raised clip is drawn above its siblings and hit before them, so a glow
// around it shows whole over its neighbours, while its child index stays where it was.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "platform/cairo/cairo_canvas.h"
#include "platform/runtime/library.h"
#include "platform/render/renderer.h"
#include "platform/runtime/stage.h"

namespace platform {
namespace {

// Two tiles side by side, the right one overlapping the left one's last five units, as
// the tiles of a grid lie against their neighbours.
const char* kRendererLibrary = R"({
  "frameRate": 30,
  "symbols": {
    "Left": {"shapes": [{"rect": [0, 0, 20, 20], "fill": "#f00"}]},
    "Right": {"shapes": [{"rect": [0, 0, 20, 20], "fill": "#00f"}]},
    "Root": {
      "shapes": [{"rect": [0, 0, 60, 40], "fill": "#000"}],
      "children": [
        {"name": "left", "symbol": "Left", "x": 10, "y": 10},
        {"name": "right", "symbol": "Right", "x": 25, "y": 10}
      ]
    }
  }
})";

struct Rgb {
    int r, g, b;
};

Rgb rgbAt(const CairoCanvas& canvas, int x, int y) {
    std::uint32_t p = 0;
    std::memcpy(&p, canvas.pixels() + static_cast<std::size_t>(y) * canvas.stride() + static_cast<std::size_t>(x) * 4,
                4);
    return {int((p >> 16) & 255), int((p >> 8) & 255), int(p & 255)};
}

class RaisedClipTest : public ::testing::Test {
protected:
    RaisedClipTest() {
        library.loadText(kRendererLibrary, "order.json");
        library.resolve();
        stage = std::make_unique<Stage>(library);
        stage->setRoot(stage->instantiate("Root", "root"));
        left = stage->root()->child("left");
        right = stage->root()->child("right");
        Glow green;
        green.color = {0, 1, 0, 1};
        green.blurX = green.blurY = 8;
        green.strength = 5;
        left->setGlow(green);
    }
    const CairoCanvas& draw() {
        Renderer().render(*stage->root(), canvas);
        return canvas;
    }

    Library library;
    std::unique_ptr<Stage> stage;
    Clip* left = nullptr;
    Clip* right = nullptr;
    CairoCanvas canvas{60, 40};
};

TEST_F(RaisedClipTest, ALaterSiblingCoversTheGlowAndTheOverlap) {
    const CairoCanvas& c = draw();
    // Where the tiles overlap, and just inside the right tile: its own blue, no glow.
    EXPECT_EQ(rgbAt(c, 27, 20).b, 255);
    EXPECT_EQ(rgbAt(c, 27, 20).g, 0);
    EXPECT_EQ(rgbAt(c, 32, 20).g, 0);
    // The free side of the glowing tile shows its glow.
    EXPECT_GT(rgbAt(c, 7, 20).g, 100);
    EXPECT_EQ(stage->eventTarget({27, 20}), right);
}

TEST_F(RaisedClipTest, ARaisedClipIsDrawnAndHitAboveItsSiblingsAndKeepsItsIndex) {
    left->setRaised(true);
    const CairoCanvas& c = draw();
    // The overlap is the raised tile's red; the glow lies over the right tile beyond it.
    EXPECT_EQ(rgbAt(c, 27, 20).r, 255);
    EXPECT_EQ(rgbAt(c, 27, 20).b, 0);
    EXPECT_GT(rgbAt(c, 32, 20).g, 100);
    EXPECT_GT(rgbAt(c, 7, 20).g, 100);
    EXPECT_EQ(stage->eventTarget({27, 20}), left);
    EXPECT_EQ(stage->root()->childIndex(left), 0);
    EXPECT_EQ(stage->root()->childIndex(right), 1);

    // Lowered again, the authored order draws and hits as before.
    left->setRaised(false);
    draw();
    EXPECT_EQ(rgbAt(c, 32, 20).g, 0);
    EXPECT_EQ(stage->eventTarget({27, 20}), right);
}

}  // namespace
}  // namespace platform
