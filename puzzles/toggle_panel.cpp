/*
 * Builds the zoom shot of a tile puzzle from one data object. Reading fills a TogglePanel, whose
 * solution list also fixes how many tiles there are. The close-up builder copies the panel into a
 * shared pointer that the tap handlers keep. On the face label each tap steps one tile and then
 * tests the whole row; a full match with the precondition met shuts the input gate and sends the
 * close-up to its solved label after a delay.
 */
#include "puzzles/toggle_panel.h"

#include <memory>
#include <stdexcept>

#include "engine/content_steps.h"
#include "engine/level_operations.h"

namespace puzzles {

using engine::ContentAction;
using engine::ZoomContext;

namespace {

std::string handlerName(const TogglePanel& p) { return "stepTile" + std::to_string(p.zoomShot); }

constexpr const char* kTile = "c";

platform::Clip* tileOf(platform::Clip* closeUp, int i) {
    return closeUp ? closeUp->child(partName(kTile, i)) : nullptr;
}

// The tiles against the solution, then the precondition, once.
void testPanel(const TogglePanel& p, engine::LevelOperations& level, platform::ClipRef closeUpRef) {
    // If the close-up is gone, this is null, the first tile lookup fails and the test ends with
    // the gate untouched.
    platform::Clip* closeUp = closeUpRef.get();
    for (int i = 1; i <= p.tiles(); ++i) {
        platform::Clip* tile = tileOf(closeUp, i);
        // Tiles count from 1 and the solution from 0: with {3, 1}, c1 must be on frame 3 and c2 on
        // frame 1.
        if (!tile || tile->currentFrame() != p.solution[i - 1]) return;
    }
    // Only a tap runs this test, so setting the flag while the row already matches solves nothing
    // until a later tap makes the row match again.
    if (level.flag(p.precondition) != 1) return;
    // The tiles stay live: the closed gate and the move to the solved label end the input.
    level.closeInputGate();
    level.after(p.delayMs, [closeUpRef] { closeUpRef.gotoAndPlay("a3"); });
}

// stepTile<N>: the tile steps on, wrapping after its own last frame.
void tapTile(const TogglePanel& p, engine::LevelOperations& level, platform::ClipRef closeUp, platform::Clip* tile) {
    // A tile of four frames goes 1, 2, 3, 4 and back to 1, whatever number its solution holds.
    tile->gotoAndStop(tile->currentFrame() < tile->totalFrames() ? tile->currentFrame() + 1 : 1);
    testPanel(p, level, closeUp);
}

// The handlers hold the shared panel, so it lives as long as they do, not just as long as the
// builder's argument.
ContentAction setUpTiles(std::shared_ptr<const TogglePanel> p) {
    return {[p](ZoomContext& c) {
        engine::LevelOperations* level = &c.level;
        platform::ClipRef closeUp(c.closeUp);
        for (int i = 1; i <= p->tiles(); ++i) {
            platform::Clip* tile = tileOf(c.closeUp.get(), i);
            if (!tile) continue;
            // Tiles go back to frame 1 when this action runs. No test follows, so even a solution
            // of all 1s needs taps.
            tile->gotoAndStop(1);
            level->onTap(tile, handlerName(*p), [p, level, closeUp](platform::PointerEvent& e) {
                tapTile(*p, *level, closeUp, e.currentTarget);
            });
        }
    }, numberedParts(kTile, p->tiles())};
}

}  // namespace

std::string TogglePanel::name() const {
    return "L" + std::to_string(level) + " spot " + std::to_string(zoomShot) + " toggle";
}

engine::LabelSteps togglePanelCloseUp(const TogglePanel& panel) {
    auto p = std::make_shared<const TogglePanel>(panel);
    ClosedLabel closed;
    closed.skipFlag = p->solvedFlag;
    closed.skipTo = "a4";
    closed.hotspotHandler = "Z_" + std::to_string(p->zoomShot) + "_CLIP_CLICK";
    closed.registersSubZoom = p->registersSubZoom;
    closed.opensTo = "a2";
    return {{"a1", closedLabel(closed)},
            {"a2", faceLabel("a2", p->solvedFlag, "a4", p->faceOpensGate, setUpTiles(p))},
            {"a3", solvedLabel(p->solvedFlag, p->registersSubZoom)},
            {"a4", engine::steps::endLabel("a4", p->prizes)}};
}

engine::ZoomShotContent togglePanelSpot(const TogglePanel& panel) {
    engine::ZoomShotContent z;
    z.number = panel.zoomShot;
    z.closeUp = togglePanelCloseUp(panel);
    applyRoomLook(z, panel.roomLook);
    return z;
}

}  // namespace puzzles

namespace puzzles {

TogglePanel readTogglePanel(const platform::DataNode& v, const PuzzleLevel& level) {
    v.object({"comment", "zoomShot", "view", "solution", "precondition", "delayMs", "solvedFlag", "prizes",
              "registersSubZoom", "faceOpensGate", "roomLook"},
             "a toggle panel object");
    TogglePanel p;
    p.level = level.level();
    p.zoomShot = level.zoomShot(v["zoomShot"]);
    p.view = level.view(v["view"]);
    p.solution = v["solution"].integers(engine::level_limits::kToggleTiles);
    // The solution's length is the tile count, so an empty list would give a panel with nothing to
    // tap.
    if (p.solution.empty()) v["solution"].fail("expected a frame for each tile");
    for (std::size_t i = 0; i < p.solution.size(); ++i)
        if (p.solution[i] < 1) v["solution"].list()[i].fail("expected a frame of 1 or more");
    p.precondition = level.flag(v["precondition"]);
    // The struct's own value is the fallback, so a missing delay stays at 100 ms.
    p.delayMs = v.numberOr("delayMs", p.delayMs);
    p.solvedFlag = level.flag(v["solvedFlag"]);
    p.prizes = level.items(v["prizes"]);
    p.registersSubZoom = v.booleanOr("registersSubZoom", p.registersSubZoom);
    p.faceOpensGate = v.booleanOr("faceOpensGate", p.faceOpensGate);
    // Uses the solved flag and prizes read above, so it has to follow them.
    p.roomLook = readRoomLook(v, level, p.solvedFlag, p.prizes);
    return p;
}

}  // namespace puzzles
