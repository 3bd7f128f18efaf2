#include "puzzles/toggle_panel.h"

#include <memory>
#include <stdexcept>

#include "engine/content_steps.h"
#include "engine/level_operations.h"

namespace puzzles {

using engine::ContentAction;
using engine::ZoomContext;

namespace {

TogglePanel panel(int level, int zoomShot, int view, std::vector<int> solution, int precondition, int solvedFlag,
                  int prize, bool registersSubZoom, bool faceOpensGate) {
    TogglePanel p;
    p.level = level;
    p.zoomShot = zoomShot;
    p.view = view;
    p.solution = std::move(solution);
    p.precondition = precondition;
    p.solvedFlag = solvedFlag;
    p.prizes = {prize};
    p.registersSubZoom = registersSubZoom;
    p.faceOpensGate = faceOpensGate;
    // Level 3 shows the solve on the spot itself rather than on a room-look child.
    p.roomLook = level == 3 ? RoomLook{RoomLook::Form::OwnLabels, {{solvedFlag, "a3"}}, {prize}, {}}
                            : RoomLook{RoomLook::Form::Child, {{solvedFlag, "a2"}}, {prize}, {}};
    return p;
}

std::vector<TogglePanel> buildTable() {
    return {
        panel(2, 3, 1, {2, 1, 2, 1, 2, 1, 2}, 1, 2, 1, false, true),
        panel(3, 14, 2, {5, 4, 3, 6}, 38, 18, 12, true, false),
        panel(3, 27, 3, {4, 3, 6}, 1, 39, 23, true, false),
    };
}

std::string handlerName(const TogglePanel& p) { return "CLICK_Z_" + std::to_string(p.zoomShot) + "_CLIP_FUNCTION"; }

constexpr const char* kTile = "c";

platform::Clip* tileOf(platform::Clip* closeUp, int i) {
    return closeUp ? closeUp->child(partName(kTile, i)) : nullptr;
}

// Z_<N>_CLIP_Function: the tiles against the solution, then the precondition, once.
void testPanel(const TogglePanel& p, engine::LevelOperations& level, platform::ClipRef closeUpRef) {
    platform::Clip* closeUp = closeUpRef.get();
    for (int i = 1; i <= p.tiles(); ++i) {
        platform::Clip* tile = tileOf(closeUp, i);
        if (!tile || tile->currentFrame() != p.solution[i - 1]) return;
    }
    if (level.flag(p.precondition) != 1) return;
    // The tiles stay live: the closed gate and the move to the solved label end the input.
    level.DisabledFunc();
    level.after(p.delayMs, [closeUpRef] { closeUpRef.gotoAndPlay("a3"); });
}

// CLICK_Z_<N>_CLIP_FUNCTION: the tile steps on, wrapping after its own last frame.
void tapTile(const TogglePanel& p, engine::LevelOperations& level, platform::ClipRef closeUp, platform::Clip* tile) {
    tile->gotoAndStop(tile->currentFrame() < tile->totalFrames() ? tile->currentFrame() + 1 : 1);
    testPanel(p, level, closeUp);
}

ContentAction setUpTiles(std::shared_ptr<const TogglePanel> p) {
    return {[p](ZoomContext& c) {
        engine::LevelOperations* level = &c.level;
        platform::ClipRef closeUp(c.closeUp);
        for (int i = 1; i <= p->tiles(); ++i) {
            platform::Clip* tile = tileOf(c.closeUp, i);
            if (!tile) continue;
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

const std::vector<TogglePanel>& togglePanels() {
    static const std::vector<TogglePanel> table = buildTable();
    return table;
}

const TogglePanel& togglePanel(std::string_view name) {
    for (const TogglePanel& p : togglePanels())
        if (p.name() == name) return p;
    throw std::out_of_range("no toggle panel named " + std::string(name));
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
