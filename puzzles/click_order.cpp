#include "puzzles/click_order.h"

#include <memory>
#include <stdexcept>

#include "engine/content_steps.h"
#include "engine/level_operations.h"

namespace puzzles {

using engine::ContentAction;
using engine::ZoomContext;

namespace {

ClickOrder panel(int level, int zoomShot, int view, int buttons, std::vector<int> order, int precondition,
                 int solvedFlag, std::vector<int> prizes) {
    ClickOrder p;
    p.level = level;
    p.zoomShot = zoomShot;
    p.view = view;
    p.buttons = buttons;
    p.order = std::move(order);
    p.precondition = precondition;
    p.solvedFlag = solvedFlag;
    p.prizes = prizes;
    p.roomLook = {RoomLook::Form::Child, {{solvedFlag, "a2"}}, prizes, {}};
    return p;
}

std::vector<ClickOrder> buildTable() {
    std::vector<ClickOrder> t;

    ClickOrder l1s18 = panel(1, 18, 3, 4, {3, 2, 1, 4}, 27, 21, {12});
    l1s18.pressedFrame = l1s18.pressedGlow = true;
    l1s18.registersSubZoom = true;
    l1s18.solvedLabelClearsSubZoom = true;
    l1s18.orderTable = "Z18_ORDER_ARR";
    l1s18.clickHandler = "Z18_ORDER_CLICK";
    l1s18.releaseStep = "checkfun18";
    t.push_back(l1s18);

    ClickOrder l2s5 = panel(2, 5, 1, 12, {1, 2, 6, 10, 11, 7, 3, 4, 8, 12}, 17, 18, {10});
    l2s5.pressedFrame = l2s5.pressedGlow = true;
    l2s5.restartsOnWrongTap = true;
    l2s5.consumedItem = 8;
    l2s5.faceOpensGate = true;
    l2s5.orderTable = "Z_5_CLIP_ORDER_ARR";
    l2s5.clickHandler = "Z_5_CLIP_ORDER_CLICK";
    l2s5.releaseStep = "checkFun3";
    t.push_back(l2s5);

    ClickOrder l2s7 = panel(2, 7, 1, 3, {1, 1, 1, 1, 2, 2, 2, 3, 3, 3, 3, 3}, 23, 24, {14});
    l2s7.pressedGlow = true;
    l2s7.consumedItem = 13;
    l2s7.orderTable = "Z7_ORDER_ARR";
    l2s7.clickHandler = "Z7_ORDER_CLICK";
    l2s7.releaseStep = "checkfun4";
    t.push_back(l2s7);

    // No hotspot: the buttons are live on the close-up's first label.
    ClickOrder l2s8 = panel(2, 8, 2, 6, {4, 1, 5}, 8, 9, {});
    l2s8.pressedGlow = true;
    l2s8.consumedItem = 4;
    l2s8.solvedLabelSetsFlag = true;
    l2s8.hasHotspot = false;
    l2s8.closedLabel = "";
    l2s8.faceLabel = "a1";
    l2s8.solvedLabel = "a2";
    l2s8.endLabel = "a3";
    l2s8.orderTable = "Z8_ORDER_ARR";
    l2s8.clickHandler = "Z8_ORDER_CLICK";
    l2s8.releaseStep = "checkfun2";
    t.push_back(l2s8);

    ClickOrder l2s20 = panel(2, 20, 3, 4, {4, 1, 2, 3}, 3, 4, {2});
    l2s20.pressedGlow = true;
    l2s20.orderTable = "Z20_ORDER_ARR";
    l2s20.clickHandler = "Z20_ORDER_CLICK";
    l2s20.releaseStep = "checkfun1";
    t.push_back(l2s20);

    // Behind an item step; its solved flag comes with the solved label.
    ClickOrder l3s22 = panel(3, 22, 3, 3, {3, 2, 1}, 21, 31, {19});
    l3s22.pressedFrame = true;
    l3s22.solvedFlagAtTap = false;
    l3s22.solvedLabelSetsFlag = true;
    l3s22.registersSubZoom = true;
    l3s22.faceOpensGate = true;
    l3s22.faceLabel = "a4";
    l3s22.solvedLabel = "a5";
    l3s22.endLabel = "a6";
    l3s22.itemStep.flag = 30;
    l3s22.itemStep.animationClearsSubZoom = true;
    l3s22.roomLook = {RoomLook::Form::OwnLabels, {{31, "a3"}, {30, "a4"}}, {19}, {}};
    l3s22.orderTable = "Z22_ORDER_ARR";
    l3s22.clickHandler = "Z22_ORDER_CLICK";
    l3s22.releaseStep = "Z22_checkFun3";
    t.push_back(l3s22);

    return t;
}

// The counters of one panel, reset by every face set-up.
struct OrderState {
    int clickCount = 0;    // Z18_CLICK_COUNT and its namesakes
    int orderCount = 0;    // Z18_ORDER_COUNT ...
    platform::ClipRef orderClip;  // Z18_ORDER_CLIP ...: the button tapped last
};

struct Panel {
    ClickOrder table;
    platform::Glow glow;
    OrderState state;
};

constexpr const char* kButton = "c";

platform::Clip* buttonOf(platform::Clip* closeUp, int i) {
    return closeUp ? closeUp->child(partName(kButton, i)) : nullptr;
}

void tap(const std::shared_ptr<Panel>& p, engine::LevelOperations& level, platform::ClipRef closeUp,
         platform::Clip* button);

// The face set-up (StartFun3 and its namesakes): counters 0, every button on frame 1 and live.
void setUpButtons(const std::shared_ptr<Panel>& p, engine::LevelOperations& level, platform::ClipRef closeUpRef) {
    platform::Clip* closeUp = closeUpRef.get();
    if (!closeUp) return;
    p->state = {};
    engine::LevelOperations* lv = &level;
    for (int i = 1; i <= p->table.buttons; ++i) {
        platform::Clip* button = buttonOf(closeUp, i);
        if (!button) continue;
        button->stop();
        button->num = i;
        lv->onTap(button, p->table.clickHandler,
                  [p, lv, closeUpRef](platform::PointerEvent& e) { tap(p, *lv, closeUpRef, e.currentTarget); });
        button->gotoAndStop(1);
    }
}

// The release step (checkfun18 and its namesakes), 300 ms after every tap.
void release(const std::shared_ptr<Panel>& p, engine::LevelOperations& level) {
    level.EnabledFunc();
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
    level.DisabledFunc();
    level.after(t.releaseDelayMs, [p, lv] { release(p, *lv); });
    if (t.pressedFrame) button->gotoAndStop(2);
    if (t.pressedGlow) button->setGlow(p->glow);
    ++s.clickCount;
    bool right = s.clickCount <= t.length() && t.order[s.clickCount - 1] == button->num &&
                 level.flag(t.precondition) == 1;
    if (right) {
        ++s.orderCount;
    } else if (t.restartsOnWrongTap) {
        // Z_5_CLIP_ResetFun3: the sequence starts over once the pressed look has shown.
        level.DisabledFunc();
        level.after(t.restartDelayMs, [p, lv, closeUpRef] {
            lv->EnabledFunc();
            setUpButtons(p, *lv, closeUpRef);
        });
    }
    if (s.orderCount != t.length() || s.clickCount != t.length()) return;

    platform::Clip* closeUp = closeUpRef.get();
    for (int i = 1; i <= t.buttons; ++i) level.offTap(buttonOf(closeUp, i), t.clickHandler);
    level.DisabledFunc();
    if (t.consumedItem) level.OBJECT_SPLICE_FUN(t.consumedItem);
    if (t.solvedFlagAtTap) level.setFlag(t.solvedFlag);
    level.after(t.solveDelayMs, [closeUpRef, label = t.solvedLabel] { closeUpRef.gotoAndPlay(label); });
}

}  // namespace

std::string ClickOrder::name() const {
    return "L" + std::to_string(level) + " spot " + std::to_string(zoomShot) + " order";
}

GlowValues orderGlow(int level) {
    if (level == 2) return {0x00FF00, 5, 8, 8, 6, 5, false};
    return {0x00FF00, 1, 8, 8, 5, 1, false};
}

const std::vector<ClickOrder>& clickOrders() {
    static const std::vector<ClickOrder> table = buildTable();
    return table;
}

const ClickOrder& clickOrder(std::string_view name) {
    for (const ClickOrder& p : clickOrders())
        if (p.name() == name) return p;
    throw std::out_of_range("no click-order panel named " + std::string(name));
}

engine::LabelSteps clickOrderCloseUp(const ClickOrder& table) {
    auto p = std::make_shared<Panel>(Panel{table, orderGlow(table.level).glow(), {}});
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
        closed.opensTo = t.itemStep ? t.itemStep.waitLabel : t.faceLabel;
        labels.push_back({t.closedLabel, closedLabel(closed)});
    }
    if (t.itemStep) {
        labels.push_back({t.itemStep.waitLabel, waitLabel(t.itemStep, t.faceLabel)});
        labels.push_back({t.itemStep.animationLabel, stepAnimationLabel(t.itemStep)});
    }
    labels.push_back({t.faceLabel, faceLabel(t.faceLabel, t.solvedFlag, t.endLabel, t.faceOpensGate, setUp)});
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
