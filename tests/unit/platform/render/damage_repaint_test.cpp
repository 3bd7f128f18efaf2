// Repainting only what changed must give the picture a whole repaint gives. Each level's
// walkthrough is played through the real game, and after every line (and every tenth of a
// second of its waits) the picture repainted where the damage says is compared, pixel for
// pixel, with the same frame drawn whole: on a canvas of the stage's size, and on one of an
// odd window size, where the stage's rectangles fall on fractions of pixels. A small set of
// cases on a tiny library shows what each kind of change damages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/frame_picture.h"
#include "app/script/scenario_runner.h"
#include "app/window/window_picture.h"
#include "platform/cairo/cairo_canvas.h"
#include "platform/runtime/library.h"
#include "platform/render/picture_damage.h"
#include "platform/render/renderer.h"
#include "platform/runtime/stage.h"
#include "platform/render/window_mapping.h"
#include "test_support.h"

namespace {

using platform::CairoCanvas;

// Kept pictures may shade edges a little differently from drawing in place, and the two
// pictures compared here keep different ones; both draw in place, so any difference is
// the damage's.
class InPlaceCanvas : public CairoCanvas {
public:
    using CairoCanvas::CairoCanvas;
    void drawCached(std::uint64_t, double, double, double, double,
                    const std::function<void(platform::Canvas&)>& draw) override {
        draw(*this);
    }
};

void mapStage(CairoCanvas& canvas) {
    canvas.mapStage(double(canvas.width()) / platform::Stage::kWidth,
                    double(canvas.height()) / platform::Stage::kHeight);
}

// Cairo rasterises a little differently under a clip: gradients are stepped from where a
// clipped span starts, and edges may take another scan converter. That shades pixels by a
// few levels; anything the damage missed is off by far more.
constexpr int kClipShading = 16;

// The first pixel at which two canvases of one size differ by more than clip shading, and
// how many do.
struct RepaintDifference {
    long count = 0;
    int x = -1, y = -1;
};

RepaintDifference compareRepaint(const CairoCanvas& a, const CairoCanvas& b) {
    RepaintDifference d;
    for (int y = 0; y < a.height(); ++y) {
        const unsigned char* rowA = a.pixels() + std::size_t(y) * a.stride();
        const unsigned char* rowB = b.pixels() + std::size_t(y) * b.stride();
        if (std::memcmp(rowA, rowB, std::size_t(a.width()) * 4) == 0) continue;
        for (int x = 0; x < a.width(); ++x) {
            int largest = 0;
            for (int c = 0; c < 4; ++c)
                largest = std::max(largest, std::abs(int(rowA[x * 4 + c]) - int(rowB[x * 4 + c])));
            if (largest <= kClipShading) continue;
            if (d.count++ == 0) d.x = x, d.y = y;
        }
    }
    return d;
}

std::string describe(const std::vector<platform::Rect>& regions) {
    std::ostringstream out;
    for (const auto& r : regions) out << " (" << r.x << ", " << r.y << ", " << r.w << " x " << r.h << ")";
    return regions.empty() ? " none" : out.str();
}

struct Walk {
    int level;
    int width, height;
};

class DamageRepaintTest : public ::testing::TestWithParam<Walk> {};

TEST_P(DamageRepaintTest, RepaintingTheDamageMatchesAWholeRepaintAllTheWay) {
    const Walk& walk = GetParam();
    const std::filesystem::path script = test_support::walkthroughScript(walk.level);
    std::ifstream in(script);
    ASSERT_TRUE(in) << script;
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        // Waits are cut into tenths of a second, so that animations are seen as they play.
        int ms = 0;
        if (std::sscanf(line.c_str(), "wait %d", &ms) == 1 && line.find_first_not_of("wait 0123456789") == std::string::npos) {
            for (; ms > 100; ms -= 100) lines.push_back("wait 100");
            line = "wait " + std::to_string(ms);
        }
        lines.push_back(line);
    }

    std::ostringstream out;
    app::ScenarioRunner runner(test_support::gameLibrary(), test_support::gameRunnerOptions(), out);
    app::Session& session = runner.session();
    InPlaceCanvas repainted(walk.width, walk.height), whole(walk.width, walk.height);
    app::FramePainter painter;
    platform::Renderer renderer;
    std::size_t compared = 0, partial = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        ASSERT_EQ(runner.run({lines[i]}), 0) << "line " << i + 1 << ": " << lines[i] << "\n" << out.str();
        const std::vector<platform::Rect> regions = painter.damage(session, false);
        app::beginWindowPicture(repainted, regions);
        painter.draw(session, repainted);

        whole.clear({0, 0, 0, 1});
        mapStage(whole);
        app::drawFrame(session, renderer, whole);

        const RepaintDifference d = compareRepaint(repainted, whole);
        ASSERT_EQ(d.count, 0) << "after \"" << lines[i] << "\" (line " << i + 1 << "), first at (" << d.x << ", "
                              << d.y << "); repainted:" << describe(regions);
        ++compared;
        if (!regions.empty() && (regions.size() > 1 || regions[0].w < platform::Stage::kWidth ||
                                 regions[0].h < platform::Stage::kHeight))
            ++partial;
    }
    // The walk is only a test of the damage if most pictures were repainted in part.
    EXPECT_GT(partial, compared / 4) << partial << " of " << compared << " pictures were repainted in part";
}

INSTANTIATE_TEST_SUITE_P(EachLevel, DamageRepaintTest,
                         ::testing::Values(Walk{1, 800, 480}, Walk{2, 800, 480}, Walk{3, 800, 480},
                                           Walk{1, 1201, 721}),
                         [](const auto& info) {
                             return "Level" + std::to_string(info.param.level) + "At" +
                                    std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

// A wall, a lamp that can glow, a tile the lamp overlaps, and a caption.
const char* kRepaintLibrary = R"({
  "frameRate": 30,
  "symbols": {
    "Tile": {"shapes": [{"rect": [0, 0, 40, 40], "fill": "#f00"}]},
    "Lamp": {"shapes": [{"ellipse": [20, 20, 20, 20], "fill": "#ff0"}]},
    "Wall": {"shapes": [{"rect": [0, 0, 800, 480], "fill": "#234"}]},
    "Root": {
      "children": [
        {"name": "wall", "symbol": "Wall"},
        {"name": "tile", "symbol": "Tile", "x": 100, "y": 100},
        {"name": "lamp", "symbol": "Lamp", "x": 120, "y": 110},
        {"name": "caption", "textfield": {"text": "59", "width": 60, "size": 20}, "x": 600, "y": 20}
      ]
    }
  }
})";

bool covers(const std::vector<platform::Rect>& regions, const platform::Rect& r) {
    for (const auto& region : regions)
        if (region.x <= r.x && region.y <= r.y && region.right() >= r.right() && region.bottom() >= r.bottom())
            return true;
    return false;
}

double area(const std::vector<platform::Rect>& regions) {
    double total = 0;
    for (const auto& r : regions) total += r.w * r.h;
    return total;
}

struct DamageCase {
    const char* change;
    std::function<void(platform::Clip& root)> make;
    std::vector<platform::Rect> mustCover;  // stage rectangles that must be repainted
    double mostArea;                        // and no more than this much of the stage
};

TEST(PictureDamageTest, EachChangeDamagesWhereItWasAndWhereItIs) {
    platform::Glow glow;
    glow.blurX = glow.blurY = 10;
    const platform::Rect lamp{120, 110, 40, 40}, tile{100, 100, 40, 40};
    const DamageCase cases[] = {
        {"nothing", [](platform::Clip&) {}, {}, 0},
        {"the caption's text", [](platform::Clip& r) { r.child("caption")->setText("58"); }, {{600, 20, 40, 26}},
         120 * 60},
        {"the lamp moved", [](platform::Clip& r) { r.child("lamp")->setPosition(400, 300); },
         {lamp, {400, 300, 40, 40}}, 2 * 50 * 50},
        {"the lamp hidden", [](platform::Clip& r) { r.child("lamp")->setVisible(false); }, {lamp}, 50 * 50},
        {"the tile raised over the lamp", [](platform::Clip& r) { r.child("tile")->setRaised(true); },
         {lamp.intersected(tile)}, 2 * 50 * 50},
        // The root draws nothing of its own: only the order of its children tells.
        {"the tile put above the lamp", [](platform::Clip& r) { r.setChildIndex(r.child("tile"), 2); },
         {lamp.intersected(tile)}, 2 * 50 * 50},
        // The glow is blurred from all the lamp draws: all of it is repainted, with its reach.
        {"the lamp glowing", [glow](platform::Clip& r) { r.child("lamp")->setGlow(glow); }, {{110, 100, 60, 60}},
         70 * 70},
        {"the lamp fading", [](platform::Clip& r) { r.child("lamp")->setAlpha(0.5); }, {lamp}, 50 * 50},
    };
    for (const DamageCase& c : cases) {
        platform::Library library;
        library.loadText(kRepaintLibrary, "damage.json");
        library.resolve();
        platform::Stage stage(library);
        stage.setRoot(stage.instantiate("Root", "root"));
        platform::PictureDamage damage;
        ASSERT_TRUE(covers(damage.update(stage.root()), platform::PictureDamage::kWholeStage)) << "the first picture";
        c.make(*stage.root());
        const std::vector<platform::Rect> regions = damage.update(stage.root());
        for (const platform::Rect& r : c.mustCover) EXPECT_TRUE(covers(regions, r)) << c.change << ":" << describe(regions);
        EXPECT_LE(area(regions), c.mostArea) << c.change << ":" << describe(regions);
        EXPECT_TRUE(damage.update(stage.root()).empty()) << c.change << ": damaged again with nothing changed";
    }
}

}  // namespace
