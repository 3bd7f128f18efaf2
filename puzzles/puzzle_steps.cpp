#include "puzzles/puzzle_steps.h"

#include <charconv>

#include "engine/content_steps.h"
#include "engine/level_controller.h"

namespace puzzles {

using engine::ContentAction;
using engine::ZoomContext;

platform::Glow GlowValues::glow() const {
    platform::Glow g;
    g.color = {((colour >> 16) & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0, (colour & 0xFF) / 255.0, 1};
    // An opacity above 1 draws as full opacity; the renderer clamps it.
    g.alpha = opacity;
    g.blurX = blurX;
    g.blurY = blurY;
    g.strength = strength;
    g.inner = inner;
    return g;
}

void showSubTargets(engine::LevelController& level, platform::Clip* container, const std::vector<SubTarget>& targets) {
    if (!container) return;
    for (const SubTarget& t : targets)
        if (platform::Clip* s = container->child("s_" + std::to_string(t.item))) s->setVisible(level.flag(t.flag) == 1);
}

namespace {

void hideTakenCopies(ZoomContext& c, platform::Clip* container, const std::vector<int>& items) {
    if (!container) return;
    for (int item : items)
        if (c.level.taken(item))
            if (platform::Clip* copy = container->child("obj" + std::to_string(item) + "_0")) copy->setVisible(false);
}

}  // namespace

void applyRoomLook(engine::ZoomShotContent& zoomShot, const RoomLook& look) {
    if (look.form == RoomLook::Form::Child) {
        zoomShot.roomLook = engine::steps::roomLookByFlags(look.looks, look.prizeCopies);
        zoomShot.afterLook = nullptr;
        return;
    }
    zoomShot.roomLook = [look](ZoomContext& c) {
        for (const auto& [flag, label] : look.looks)
            if (c.level.flag(flag) == 1) {
                c.zoomShot->gotoAndStop(label);
                return;
            }
        showSubTargets(c.level, c.zoomShot, look.subTargets);
    };
    zoomShot.afterLook = [copies = look.prizeCopies](ZoomContext& c) { hideTakenCopies(c, c.zoomShot, copies); };
}

ContentAction closedLabel(ClosedLabel closed) {
    ContentAction onTap = [closed](ZoomContext& c) {
        if (closed.tapSetsFlag) c.level.setFlag(closed.tapSetsFlag);
        if (closed.registersSubZoom) c.level.DOWN_CLIP = c.closeUp;
        c.closeUp->gotoAndStop(closed.opensTo);
    };
    ContentAction arm = engine::steps::armHotspot(closed.hotspotHandler, std::move(onTap));
    return [closed, arm](ZoomContext& c) {
        if (closed.skipFlag && c.level.flag(closed.skipFlag) == 1) {
            c.closeUp->gotoAndStop(closed.skipTo);
            return;
        }
        c.closeUp->gotoAndStop(closed.label);
        showSubTargets(c.level, c.closeUp, closed.subTargets);
        arm(c);
    };
}

ContentAction waitLabel(ItemStep step, std::string faceLabel) {
    return [step, faceLabel](ZoomContext& c) {
        if (c.level.flag(step.flag) == 1) {
            c.closeUp->gotoAndStop(faceLabel);
            return;
        }
        c.closeUp->gotoAndStop(step.waitLabel);
        if (step.waitOpensGate) c.level.EnabledFunc();
        showSubTargets(c.level, c.closeUp, step.subTargets);
    };
}

ContentAction stepAnimationLabel(ItemStep step) {
    return [step](ZoomContext& c) {
        c.level.DisabledFunc();
        if (step.animationSetsFlag) c.level.setFlag(step.flag);
        if (step.animationClearsSubZoom) c.level.DOWN_CLIP.reset();
    };
}

ContentAction faceLabel(std::string label, int solvedFlag, std::string endLabel, bool opensGate, ContentAction setUp) {
    return [label, solvedFlag, endLabel, opensGate, setUp](ZoomContext& c) {
        if (c.level.flag(solvedFlag) == 1) {
            c.closeUp->gotoAndStop(endLabel);
            return;
        }
        c.closeUp->gotoAndStop(label);
        if (opensGate) c.level.EnabledFunc();
        setUp(c);
    };
}

ContentAction solvedLabel(int setsFlag, bool clearsSubZoom) {
    return [setsFlag, clearsSubZoom](ZoomContext& c) {
        c.level.DisabledFunc();
        if (setsFlag) c.level.setFlag(setsFlag);
        if (clearsSubZoom) c.level.DOWN_CLIP.reset();
    };
}

int numberInName(const std::string& name) {
    int n = 0;
    if (name.size() < 2) return 0;
    std::from_chars(name.data() + 1, name.data() + name.size(), n);
    return n;
}

}  // namespace puzzles
