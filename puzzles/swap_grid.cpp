#include "puzzles/swap_grid.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "engine/content_steps.h"
#include "engine/level_operations.h"

namespace puzzles {

using engine::ContentAction;
using engine::ZoomContext;

namespace {

struct GridState {
    platform::ClipRef temp;        // Z_<N>_CLIP_temp: the first pick
    platform::ClipRef secondclip;  // Z_<N>_CLIP_secondclip: the second pick
    platform::ClipRef clip;        // Z_<N>_CLIP_clip: the tile tapped last
    int correctCount = 0;          // Z_<N>_CLIP_correctCount: slides finished
    int GlowCount = 0;             // Z_<N>_CLIP_GlowCount: taps since the last pick
    platform::ClipRef pressed;     // the tile a press is held on: a drag's start
};

struct Grid {
    SwapGrid table;
    platform::Glow highlight;
    std::vector<std::vector<int>> nextArr;  // Z_<N>_CLIP_nextArr, by tile (index 0 unused)
    GridState state;

    // onTap and offTap must be given the same handler name, so both build it from this prefix.
    std::string prefix() const { return "Z_" + std::to_string(table.zoomShot) + "_CLIP_"; }
};

constexpr const char* kTile = "m";
constexpr const char* kDragStart = "dragStart";
constexpr const char* kDragEnd = "dragEnd";

// Gives null for a null close-up too, so callers need to test only the tile.
platform::Clip* tileOf(platform::Clip* closeUp, int n) {
    return closeUp ? closeUp->child(partName(kTile, n)) : nullptr;
}

// A lit tile is drawn above the grid, or the tiles after it would cover its glow; the
// tiles keep their order in the close-up.
void light(platform::Clip* tile, const Grid& g) {
    tile->setGlow(g.highlight);
    tile->setRaised(true);
}

void unlight(platform::Clip* tile) {
    tile->setGlow(std::nullopt);
    tile->setRaised(false);
}

bool isNeighbour(const Grid& g, const platform::Clip* of, const platform::Clip* tile) {
    const std::vector<int>& next = g.nextArr[of->num];
    return std::find(next.begin(), next.end(), tile->num) != next.end();
}

// The tile that holds the clip a pointer event hit, or null.
platform::Clip* tileUnder(const Grid& g, platform::Clip* closeUp, platform::Clip* hit) {
    for (platform::Clip* c = hit; c && c != closeUp; c = c->parent())
        if (c->parent() == closeUp)
            for (int n = 1; n <= g.table.tiles(); ++n)
                if (tileOf(closeUp, n) == c) return c;
    return nullptr;
}

// Run after every swap, never after a tap alone.
void checkSolved(Grid& g, engine::LevelOperations& level, platform::ClipRef closeUpRef) {
    platform::Clip* closeUp = closeUpRef.get();
    if (!closeUp) return;
    for (int n = 1; n <= g.table.tiles(); ++n) {
        platform::Clip* tile = tileOf(closeUp, n);
        if (!tile || tile->currentFrame() != g.table.goal[n - 1]) return;
    }
    level.closeInputGate();
    level.setFlag(g.table.solvedFlag);
    for (int n = 1; n <= g.table.tiles(); ++n) level.offTap(tileOf(closeUp, n), g.prefix() + "pickTile");
    level.offPointer(closeUp, platform::PointerEventType::Press, g.prefix() + kDragStart);
    level.offPointer(closeUp, platform::PointerEventType::Release, g.prefix() + kDragEnd);
    closeUp->gotoAndPlay("a5");
}

// The second slide to end puts both tiles home and exchanges pictures.
void finishSwap(Grid& g, engine::LevelOperations& level, platform::ClipRef closeUp) {
    GridState& s = g.state;
    if (++s.correctCount < 2) return;
    platform::Clip* first = s.temp.get();
    platform::Clip* second = s.secondclip.get();
    if (first && second) {
        first->setPosition(first->dx, first->dy);
        second->setPosition(second->dx, second->dy);
        unlight(first);
        unlight(second);
        int firstFrame = first->fm, secondFrame = second->fm;
        first->gotoAndStop(secondFrame);
        second->gotoAndStop(firstFrame);
    }
    level.openInputGate();
    s.temp.reset();
    s.secondclip.reset();
    s.correctCount = 0;
    checkSolved(g, level, closeUp);
}

void startSwap(const std::shared_ptr<Grid>& g, engine::LevelOperations& level, platform::ClipRef closeUp,
               platform::Clip* first, platform::Clip* second) {
    GridState& s = g->state;
    s.secondclip = second;
    first->fm = first->currentFrame();
    second->fm = second->currentFrame();
    light(second, *g);
    level.closeInputGate();
    engine::LevelOperations* lv = &level;
    auto slideEnd = [g, lv, closeUp] { finishSwap(*g, *lv, closeUp); };
    using platform::Easing;
    using platform::TweenProperty;
    // One completion per slide; x and y of a tile end in the same frame pass.
    level.tween(first, TweenProperty::X, second->dx, g->table.slideMs, Easing::Linear, slideEnd);
    level.tween(first, TweenProperty::Y, second->dy, g->table.slideMs, Easing::Linear);
    level.tween(second, TweenProperty::X, first->dx, g->table.slideMs, Easing::Linear, slideEnd);
    level.tween(second, TweenProperty::Y, first->dy, g->table.slideMs, Easing::Linear);
}

void deselect(const std::shared_ptr<Grid>& g, engine::LevelOperations& level) {
    GridState& s = g->state;
    if (g->table.deselect == SwapGrid::Deselect::AtOnce) {
        if (platform::Clip* first = s.temp.get()) {
            first->setPosition(first->dx, first->dy);
            unlight(first);
        }
        s.temp.reset();
        s.correctCount = 0;
        level.openInputGate();
        return;
    }
    level.closeInputGate();
    engine::LevelOperations* lv = &level;
    level.after(g->table.deselectPauseMs, [g, lv] {
        if (platform::Clip* first = g->state.temp.get()) unlight(first);
        g->state.temp.reset();
        lv->openInputGate();
    });
}

// A tap on a tile.
void pickTile(const std::shared_ptr<Grid>& g, engine::LevelOperations& level, platform::ClipRef closeUp,
          platform::Clip* tile) {
    GridState& s = g->state;
    s.clip = tile;
    ++s.GlowCount;
    platform::Clip* first = s.temp.get();
    bool plain = g->table.plainFrame != 0 && tile->currentFrame() == g->table.plainFrame;
    if (!first && !plain) {
        s.temp = tile;
        s.GlowCount = 1;
        light(tile, *g);
        return;
    }
    if (first && !s.secondclip) {
        s.GlowCount = 2;
        if (isNeighbour(*g, first, tile))
            startSwap(g, level, closeUp, first, tile);
        else
            deselect(g, level);
        return;
    }
    // A second tap on plain ground straight after the set-up holds input for a moment.
    if (!first && plain && s.GlowCount == 2) {
        level.closeInputGate();
        engine::LevelOperations* lv = &level;
        level.after(g->table.plainRepeatPauseMs, [lv] { lv->openInputGate(); });
    }
}

// A press on a tile released over a neighbouring one: the swap that a pick of the pressed
// tile and a tap on the neighbour make, in one gesture. A release over the pressed tile
// itself is its tap (the click), and a release anywhere else changes nothing.
void dragEnd(const std::shared_ptr<Grid>& g, engine::LevelOperations& level, platform::ClipRef closeUp,
             platform::Clip* hit) {
    GridState& s = g->state;
    platform::Clip* from = s.pressed.get();
    s.pressed.reset();
    platform::Clip* over = tileUnder(*g, closeUp.get(), hit);
    if (!from || !over || from == over || s.secondclip || !isNeighbour(*g, from, over)) return;
    if (g->table.plainFrame != 0 && from->currentFrame() == g->table.plainFrame) return;
    platform::Clip* first = s.temp.get();
    if (first && first != from) {
        // The drag chose its own piece: a pick made before is let go.
        first->setPosition(first->dx, first->dy);
        unlight(first);
    }
    s.temp = from;
    s.clip = over;
    s.GlowCount = 2;
    light(from, *g);
    startSwap(g, level, closeUp, from, over);
}

// The grid face from the start table, nothing picked.
ContentAction armTilePicks(std::shared_ptr<Grid> g) {
    return {[g](ZoomContext& c) {
        g->state = {};
        engine::LevelOperations* level = &c.level;
        platform::ClipRef closeUp(c.closeUp);
        for (int n = 1; n <= g->table.tiles(); ++n) {
            platform::Clip* tile = tileOf(c.closeUp.get(), n);
            if (!tile) continue;
            tile->gotoAndStop(g->table.start[n - 1]);
            tile->num = n;
            tile->dx = tile->x();
            tile->dy = tile->y();
            level->onTap(tile, g->prefix() + "pickTile",
                         [g, level, closeUp](platform::PointerEvent& e) { pickTile(g, *level, closeUp, e.currentTarget); });
        }
        // Presses and releases anywhere on the face reach the close-up, so a press off the
        // tiles ends any drag that an earlier press left unfinished.
        level->onPointer(c.closeUp.get(), platform::PointerEventType::Press, g->prefix() + kDragStart,
                         [g, closeUp](platform::PointerEvent& e) {
                             g->state.pressed = tileUnder(*g, closeUp.get(), e.target);
                         });
        level->onPointer(c.closeUp.get(), platform::PointerEventType::Release, g->prefix() + kDragEnd,
                         [g, level, closeUp](platform::PointerEvent& e) { dragEnd(g, *level, closeUp, e.target); });
    }, numberedParts(kTile, g->table.tiles())};
}

}  // namespace

std::string SwapGrid::name() const {
    return "L" + std::to_string(level) + " spot " + std::to_string(zoomShot) + " grid";
}

// The column tests keep a row's end from joining the next row's start. In a 3 by 3 grid, tile 4
// has column 0 and gives 1, 5, 7; tile 3 has column 2 and gives 2, 6, so 3 and 4 are not
// neighbours.
std::vector<int> neighbours(const SwapGrid& grid, int n) {
    const int c = grid.columns, column = (n - 1) % c;
    std::vector<int> out;
    if (n - c >= 1) out.push_back(n - c);
    if (column > 0) out.push_back(n - 1);
    if (column < c - 1) out.push_back(n + 1);
    if (n + c <= grid.tiles()) out.push_back(n + c);
    return out;
}

engine::LabelSteps swapGridCloseUp(const SwapGrid& grid) {
    auto g = std::make_shared<Grid>();
    g->table = grid;
    g->highlight = grid.highlight.glow();
    g->nextArr.resize(grid.tiles() + 1);
    for (int n = 1; n <= grid.tiles(); ++n) g->nextArr[n] = neighbours(grid, n);
    const SwapGrid& t = g->table;

    ClosedLabel closed;
    closed.skipFlag = t.itemStep.flag;
    closed.skipTo = "a4";
    closed.hotspotHandler = g->prefix() + "CLICK";
    closed.registersSubZoom = true;
    closed.opensTo = t.itemStep.waitLabel;
    closed.subTargets = t.itemStep.subTargets;
    return {{"a1", closedLabel(closed)},
            {t.itemStep.waitLabel, waitLabel(t.itemStep, "a4")},
            {t.itemStep.animationLabel, stepAnimationLabel(t.itemStep)},
            {"a4", faceLabel("a4", t.solvedFlag, "a6", true, armTilePicks(g))},
            {"a5", solvedLabel(0, false)},
            {"a6", engine::steps::endLabel("a6", t.prizes)}};
}

engine::ZoomShotContent swapGridSpot(const SwapGrid& grid) {
    engine::ZoomShotContent z;
    z.number = grid.zoomShot;
    z.closeUp = swapGridCloseUp(grid);
    applyRoomLook(z, grid.roomLook);
    return z;
}

}  // namespace puzzles

namespace puzzles {

SwapGrid readSwapGrid(const platform::DataNode& v, const PuzzleLevel& level) {
    v.object({"comment", "zoomShot", "view", "rows", "columns", "start", "goal", "plainFrame", "plainRepeatPauseMs",
              "deselect", "deselectPauseMs", "slideMs", "highlight", "itemStep", "solvedFlag", "prizes", "roomLook"},
             "a swap grid object");
    SwapGrid g;
    g.level = level.level();
    g.zoomShot = level.zoomShot(v["zoomShot"]);
    g.view = level.view(v["view"]);
    g.rows = v["rows"].integer(1, engine::level_limits::kGridSide);
    g.columns = v["columns"].integer(1, engine::level_limits::kGridSide);
    constexpr int kMostTiles = engine::level_limits::kGridSide * engine::level_limits::kGridSide;
    g.start = v["start"].integers(kMostTiles);
    g.goal = v["goal"].integers(kMostTiles);
    const std::string tiles = "expected " + std::to_string(g.tiles()) + " tiles, rows × columns";
    if (int(g.start.size()) != g.tiles()) v["start"].fail(tiles);
    if (int(g.goal.size()) != g.tiles()) v["goal"].fail(tiles);
    // Swaps only move pictures, so the goal must hold the start's pictures.
    std::vector<int> startPictures = g.start, goalPictures = g.goal;
    std::sort(startPictures.begin(), startPictures.end());
    std::sort(goalPictures.begin(), goalPictures.end());
    if (startPictures != goalPictures) v["goal"].fail("the goal holds other pictures than the start");
    g.plainFrame = v.integerOr("plainFrame", g.plainFrame);
    g.plainRepeatPauseMs = v.numberOr("plainRepeatPauseMs", g.plainRepeatPauseMs);
    const std::string deselect = v["deselect"].text();
    if (deselect == "atOnce") g.deselect = SwapGrid::Deselect::AtOnce;
    else if (deselect == "afterPause") g.deselect = SwapGrid::Deselect::AfterPause;
    else v["deselect"].fail("expected atOnce or afterPause");
    g.deselectPauseMs = v.numberOr("deselectPauseMs", g.deselectPauseMs);
    g.slideMs = v.numberOr("slideMs", g.slideMs);
    g.highlight = readGlow(v["highlight"]);
    g.itemStep = readItemStep(v["itemStep"], level);
    g.solvedFlag = level.flag(v["solvedFlag"]);
    g.prizes = level.items(v["prizes"]);
    g.roomLook = readRoomLook(v, level, g.solvedFlag, g.prizes);
    return g;
}

}  // namespace puzzles
