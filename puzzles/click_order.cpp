/*
 * Runs panels of buttons that must be tapped in one fixed order, and builds the close-up labels
 * around them from level data. readClickOrder fills a ClickOrder, and clickOrderCloseUp copies it
 * into a Panel and lists the labels from closed to end. The face label's action resets the
 * counters in that Panel and registers the tap handlers, which then update them. Timers do the
 * rest: they release input after a tap, restart a panel that allows it, and play the solved
 * animation.
 */
#include "puzzles/click_order.h"

#include <memory>
#include <stdexcept>

#include "engine/content_steps.h"
#include "engine/level_operations.h"

namespace puzzles {

using engine::ContentAction;
using engine::ZoomContext;

namespace {

// The counters of one panel, reset by every face set-up.
struct OrderState {
    int clickCount = 0;    // Z18_CLICK_COUNT and its namesakes
    int orderCount = 0;    // Z18_ORDER_COUNT ...
    platform::ClipRef orderClip;  // Z18_ORDER_CLIP ...: the button tapped last
};

// What the tap handlers and timers of one panel have in common. They hold it through a shared_ptr,
// so it lives as long as the last of them, and the table is a copy the caller need not keep.
struct Panel {
    ClickOrder table;
    platform::Glow glow;
    OrderState state;
};

constexpr const char* kButton = "c";

platform::Clip* buttonOf(platform::Clip* closeUp, int i) {
    return closeUp ? closeUp->child(partName(kButton, i)) : nullptr;
}

// Declared ahead because the two lead to each other: setUpButtons registers tap, and tap can
// schedule setUpButtons again.
void tap(const std::shared_ptr<Panel>& p, engine::LevelOperations& level, platform::ClipRef closeUp,
         platform::Clip* button);

// The face set-up: counters 0, every button on frame 1 and live.
void setUpButtons(const std::shared_ptr<Panel>& p, engine::LevelOperations& level, platform::ClipRef closeUpRef) {
    platform::Clip* closeUp = closeUpRef.get();
    if (!closeUp) return;
    p->state = {};
    engine::LevelOperations* lv = &level;
    for (int i = 1; i <= p->table.buttons; ++i) {
        platform::Clip* button = buttonOf(closeUp, i);
        if (!button) continue;
        button->stop();
        // tap compares this number with the order table, so it has to match the number in the
        // child's name.
        button->num = i;
        // The handler shares ownership of the panel but holds the level as a bare pointer, so the
        // level must outlive it.
        lv->onTap(button, p->table.clickHandler,
                  [p, lv, closeUpRef](platform::PointerEvent& e) { tap(p, *lv, closeUpRef, e.currentTarget); });
        button->gotoAndStop(1);
    }
}

// The release step, 300 ms after every tap.
void release(const std::shared_ptr<Panel>& p, engine::LevelOperations& level) {
    level.openInputGate();
    // Only the glow is taken off here; a button sent to frame 2 stays there until the next set-up.
    if (p->table.pressedGlow)
        if (platform::Clip* last = p->state.orderClip.get()) last->setGlow(std::nullopt);
}

// The tap handler (Z18_ORDER_CLICK and its namesakes).
void tap(const std::shared_ptr<Panel>& p, engine::LevelOperations& level, platform::ClipRef closeUpRef,
         platform::Clip* button) {
    const ClickOrder& t = p->table;
    OrderState& s = p->state;
    engine::LevelOperations* lv = &level;
    s.orderClip = button;
    level.closeInputGate();
    level.after(t.releaseDelayMs, [p, lv] { release(p, *lv); });
    if (t.pressedFrame) button->gotoAndStop(2);
    if (t.pressedGlow) button->setGlow(p->glow);
    // Wrong taps count too. With order {2, 1, 3}, tapping 2, 3, 1 gives clickCount 3 but
    // orderCount 1, and further taps only push clickCount past 3, so the panel can't be solved
    // before a new set-up.
    ++s.clickCount;
    // The length test comes first to keep the index in range: a fourth tap on a three-tap order
    // never reads order[3].
    bool right = s.clickCount <= t.length() && t.order[s.clickCount - 1] == button->num &&
                 level.flag(t.precondition) == 1;
    if (right) {
        ++s.orderCount;
    } else if (t.restartsOnWrongTap) {
        // The sequence starts over once the pressed look has shown.
        level.closeInputGate();
        level.after(t.restartDelayMs, [p, lv, closeUpRef] {
            lv->openInputGate();
            setUpButtons(p, *lv, closeUpRef);
        });
    }
    // orderCount stays at the full length after a solve, so the clickCount test keeps a later tap
    // from solving the panel twice.
    if (s.orderCount != t.length() || s.clickCount != t.length()) return;

    platform::Clip* closeUp = closeUpRef.get();
    for (int i = 1; i <= t.buttons; ++i) level.offTap(buttonOf(closeUp, i), t.clickHandler);
    level.closeInputGate();
    if (t.consumedItem) level.removeItem(t.consumedItem);
    // Done before the wait, so the flag is already set while the solved animation is pending.
    if (t.solvedFlagAtTap) level.setFlag(t.solvedFlag);
    level.after(t.solveDelayMs, [closeUpRef, label = t.solvedLabel] { closeUpRef.gotoAndPlay(label); });
}

}  // namespace

std::string ClickOrder::name() const {
    return "L" + std::to_string(level) + " spot " + std::to_string(zoomShot) + " order";
}

engine::LabelSteps clickOrderCloseUp(const ClickOrder& table) {
    auto p = std::make_shared<Panel>(Panel{table, table.glow.glow(), {}});
    const ClickOrder& t = p->table;
    ContentAction setUp{[p](ZoomContext& c) { setUpButtons(p, c.level, c.closeUp); }, numberedParts(kButton, t.buttons)};

    engine::LabelSteps labels;
    if (t.hasHotspot) {
        ClosedLabel closed;
        closed.label = t.closedLabel;
        closed.skipFlag = t.solvedFlag;
        closed.skipTo = t.endLabel;
        closed.hotspotHandler = "Z_" + std::to_string(t.zoomShot) + "_CLIP_CLICK";
        closed.registersSubZoom = t.registersSubZoom;
        // With an item step the way in is closed, wait, animation, face; without one the closed
        // label leads straight to the face.
        closed.opensTo = t.itemStep ? t.itemStep.waitLabel : t.faceLabel;
        labels.push_back({t.closedLabel, closedLabel(closed)});
    }
    if (t.itemStep) {
        labels.push_back({t.itemStep.waitLabel, waitLabel(t.itemStep, t.faceLabel)});
        labels.push_back({t.itemStep.animationLabel, stepAnimationLabel(t.itemStep)});
    }
    labels.push_back({t.faceLabel, faceLabel(t.faceLabel, t.solvedFlag, t.endLabel, t.faceOpensGate, setUp)});
    // Flags count from 1, so 0 tells the label it has no flag to set.
    labels.push_back({t.solvedLabel, solvedLabel(t.solvedLabelSetsFlag ? t.solvedFlag : 0, t.solvedLabelClearsSubZoom)});
    labels.push_back({t.endLabel, engine::steps::endLabel(t.endLabel, t.prizes)});
    return labels;
}

engine::ZoomShotContent clickOrderSpot(const ClickOrder& panel) {
    engine::ZoomShotContent z;
    z.number = panel.zoomShot;
    z.closeUp = clickOrderCloseUp(panel);
    applyRoomLook(z, panel.roomLook);
    return z;
}

}  // namespace puzzles

namespace puzzles {

ClickOrder readClickOrder(const platform::DataNode& v, const PuzzleLevel& level) {
    v.object({"comment", "zoomShot", "view", "buttons", "order", "precondition", "pressedFrame", "pressedGlow",
              "restartsOnWrongTap", "restartDelayMs", "releaseDelayMs", "solveDelayMs", "consumedItem", "solvedFlag",
              "solvedFlagAtTap", "solvedLabelSetsFlag", "solvedLabelClearsSubZoom", "hasHotspot", "registersSubZoom",
              "faceOpensGate", "closedLabel", "faceLabel", "solvedLabel", "endLabel", "itemStep", "prizes", "roomLook",
              "orderTable", "clickHandler", "releaseStep"},
             "a click order object");
    ClickOrder p;
    p.level = level.level();
    p.zoomShot = level.zoomShot(v["zoomShot"]);
    p.view = level.view(v["view"]);
    // Read before the order, whose entries are checked against it: with 4 buttons an entry of 5 is
    // rejected. The same button may appear more than once.
    p.buttons = v["buttons"].integer(1, engine::level_limits::kButtons);
    for (const platform::DataNode& b : v["order"].list(engine::level_limits::kOrderTaps, "a list of buttons"))
        p.order.push_back(b.integer(1, p.buttons));
    // An empty order could never be solved, since the first tap makes clickCount 1 while length()
    // is 0.
    if (p.order.empty()) v["order"].fail("expected a list of buttons");
    p.precondition = level.flag(v["precondition"]);
    p.pressedFrame = v.booleanOr("pressedFrame", p.pressedFrame);
    p.pressedGlow = v.booleanOr("pressedGlow", p.pressedGlow);
    p.glow = level.orderGlow;
    p.restartsOnWrongTap = v.booleanOr("restartsOnWrongTap", p.restartsOnWrongTap);
    p.restartDelayMs = v.numberOr("restartDelayMs", p.restartDelayMs);
    p.releaseDelayMs = v.numberOr("releaseDelayMs", p.releaseDelayMs);
    p.solveDelayMs = v.numberOr("solveDelayMs", p.solveDelayMs);
    if (v.has("consumedItem")) p.consumedItem = level.item(v["consumedItem"]);
    p.solvedFlag = level.flag(v["solvedFlag"]);
    p.solvedFlagAtTap = v.booleanOr("solvedFlagAtTap", p.solvedFlagAtTap);
    p.solvedLabelSetsFlag = v.booleanOr("solvedLabelSetsFlag", p.solvedLabelSetsFlag);
    p.solvedLabelClearsSubZoom = v.booleanOr("solvedLabelClearsSubZoom", p.solvedLabelClearsSubZoom);
    p.hasHotspot = v.booleanOr("hasHotspot", p.hasHotspot);
    p.registersSubZoom = v.booleanOr("registersSubZoom", p.registersSubZoom);
    p.faceOpensGate = v.booleanOr("faceOpensGate", p.faceOpensGate);
    p.closedLabel = v.textOr("closedLabel", p.closedLabel);
    p.faceLabel = v.textOr("faceLabel", p.faceLabel);
    p.solvedLabel = v.textOr("solvedLabel", p.solvedLabel);
    p.endLabel = v.textOr("endLabel", p.endLabel);
    if (v.has("itemStep")) p.itemStep = readItemStep(v["itemStep"], level);
    p.prizes = level.items(v["prizes"]);
    p.roomLook = readRoomLook(v, level, p.solvedFlag, p.prizes);
    p.orderTable = v["orderTable"].text();
    p.clickHandler = v["clickHandler"].text();
    p.releaseStep = v["releaseStep"].text();
    return p;
}

}  // namespace puzzles
