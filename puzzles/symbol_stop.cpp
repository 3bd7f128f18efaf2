/*
 * Runs a puzzle in which two playing symbols are stopped in turn, the first with button c1 and the
 * second with c2, while they show a label inside a target window. A reader turns a data node into
 * the table, from which the zoom shot's label steps and room look are built. One shared Puzzle
 * joins the face set-up, which resets the state and arms the buttons, to the tap handler, which
 * records the stops and plays a5 once both are made.
 */
#include "puzzles/symbol_stop.h"

#include <memory>
#include <stdexcept>

#include "engine/content_steps.h"
#include "engine/level_operations.h"

namespace puzzles {

using engine::ContentAction;
using engine::ZoomContext;

namespace {

struct StopState {
    bool Symbol_1 = false;
    bool Symbol_2 = false;
    int rot_strR = 0;  // the button tapped last
};

struct Puzzle {
    SymbolStop table;
    StopState state;
};

// The digit in each name matters: numberInName turns it into the 1 or 2 that stopSymbol compares
// with.
const char* const kButtons[] = {"c1", "c2"};
const char* const kButtonHandler = "stopSymbol";

// Both stops made, the puzzle ends its input and plays its solve.
void solveOnceBothStopped(Puzzle& p, engine::LevelOperations& level, platform::Clip* closeUp) {
    if (!p.state.Symbol_1 || !p.state.Symbol_2) return;
    level.closeInputGate();
    // With the flag set before a5 plays, a return to the face goes straight to a6 instead of
    // setting up again.
    level.setFlag(p.table.solvedFlag);
    for (const char* name : kButtons) level.offTap(closeUp->child(name), kButtonHandler);
    closeUp->gotoAndPlay("a5");
}

// A stop counts only for the right button, in order, inside the window.
void stopSymbol(Puzzle& p, engine::LevelOperations& level, platform::Clip* closeUp) {
    const SymbolStop& t = p.table;
    StopState& s = p.state;
    platform::Clip* first = closeUp->child(t.firstSymbol);
    platform::Clip* second = closeUp->child(t.secondSymbol);
    // A tap on the wrong button, out of order or outside the window makes no stop, and the player
    // can try again. As rot_strR holds one button, a single tap cannot make both stops.
    if (first && inTargetWindow(t, first->currentLabel()) && s.rot_strR == 1 && !s.Symbol_1) {
        s.Symbol_1 = true;
        first->gotoAndStop(t.firstStopFrame);
    }
    if (second && inTargetWindow(t, second->currentLabel()) && s.rot_strR == 2 && s.Symbol_1 && !s.Symbol_2) {
        s.Symbol_2 = true;
        // The first symbol shows the second stop; the second symbol plays on until the solve.
        if (first) first->gotoAndStop(t.secondStopFrame);
    }
    solveOnceBothStopped(p, level, closeUp);
}

// The face set-up.
ContentAction setUpFace(std::shared_ptr<Puzzle> p) {
    const SymbolStop& t = p->table;
    std::vector<engine::ContentNeed> needed;
    for (const char* name : kButtons) needed.push_back(engine::needs::closeUpChild(name));
    // A window is a range of label names; a symbol passes through it where it carries the first.
    for (const std::string& symbol : {t.firstSymbol, t.secondSymbol})
        needed.push_back(engine::needs::closeUpChild(symbol, {t.windowFrom}));
    return {[p](ZoomContext& c) {
        // Stops do not outlast a set-up: leaving after the first one and coming back to the face
        // starts from none.
        p->state = {};
        engine::LevelOperations* level = &c.level;
        platform::ClipRef closeUp(c.closeUp);
        for (const char* name : kButtons)
            level->onTap(c.closeUp.child(name), kButtonHandler, [p, level, closeUp](platform::PointerEvent& e) {
                platform::Clip* now = closeUp.get();
                if (!now) return;
                p->state.rot_strR = numberInName(e.currentTarget->name());
                stopSymbol(*p, *level, now);
            });
    }, std::move(needed)};
}

}  // namespace

std::string SymbolStop::name() const {
    return "L" + std::to_string(level) + " spot " + std::to_string(zoomShot) + " symbol stop";
}

// Labels compare as text, character by character, not as numbers: in a window from s10 to s20, s15
// and s2 are inside while s9 is outside. A clip with no current label is outside whatever the
// bounds.
bool inTargetWindow(const SymbolStop& stop, const std::string& currentLabel) {
    return !currentLabel.empty() && currentLabel >= stop.windowFrom && currentLabel <= stop.windowTo;
}

engine::LabelSteps symbolStopCloseUp(const SymbolStop& stop) {
    auto p = std::make_shared<Puzzle>(Puzzle{stop, {}});
    const SymbolStop& t = p->table;
    ClosedLabel closed;
    // The tap sets the same flag that is tested for the skip, so after one tap a1 hands over to
    // the wait label, which moves on to a4 by itself once the item flag is set.
    closed.skipFlag = t.hotspotFlag;
    closed.skipTo = t.itemStep.waitLabel;
    closed.hotspotHandler = "Z_" + std::to_string(t.zoomShot) + "_CLIP_CLICK";
    closed.tapSetsFlag = t.hotspotFlag;
    closed.opensTo = t.itemStep.waitLabel;
    return {{"a1", closedLabel(closed)},
            {t.itemStep.waitLabel, waitLabel(t.itemStep, "a4")},
            {t.itemStep.animationLabel, stepAnimationLabel(t.itemStep)},
            {"a4", faceLabel("a4", t.solvedFlag, "a6", true, setUpFace(p))},
            {"a5", solvedLabel(0, false)},
            {"a6", engine::steps::endLabel("a6", t.prizes)}};
}

engine::ZoomShotContent symbolStopSpot(const SymbolStop& stop) {
    engine::ZoomShotContent z;
    z.number = stop.zoomShot;
    z.closeUp = symbolStopCloseUp(stop);
    applyRoomLook(z, stop.roomLook);
    return z;
}

}  // namespace puzzles

namespace puzzles {

SymbolStop readSymbolStop(const platform::DataNode& v, const PuzzleLevel& level) {
    v.object({"comment", "zoomShot", "view", "hotspotFlag", "itemStep", "solvedFlag", "firstSymbol", "secondSymbol",
              "windowFrom", "windowTo", "firstStopFrame", "secondStopFrame", "prizes", "roomLook"},
             "a symbol stop object");
    SymbolStop s;
    s.level = level.level();
    s.zoomShot = level.zoomShot(v["zoomShot"]);
    s.view = level.view(v["view"]);
    s.hotspotFlag = level.flag(v["hotspotFlag"]);
    s.itemStep = readItemStep(v["itemStep"], level);
    s.solvedFlag = level.flag(v["solvedFlag"]);
    s.firstSymbol = v.textOr("firstSymbol", s.firstSymbol);
    s.secondSymbol = v.textOr("secondSymbol", s.secondSymbol);
    s.windowFrom = v.textOr("windowFrom", s.windowFrom);
    s.windowTo = v.textOr("windowTo", s.windowTo);
    // Uses the same text order as inTargetWindow, after defaults have filled in absent bounds;
    // equal bounds pass and make a window of one label.
    if (s.windowTo < s.windowFrom) v["windowTo"].fail("the window ends before it starts");
    s.firstStopFrame = v["firstStopFrame"].integer(1, 100000);
    s.secondStopFrame = v["secondStopFrame"].integer(1, 100000);
    s.prizes = level.items(v["prizes"]);
    s.roomLook = readRoomLook(v, level, s.solvedFlag, s.prizes);
    return s;
}

}  // namespace puzzles
