/*
 * Builds the actions a close-up runs on the labels around a puzzle face, and the look the puzzle
 * leaves in the room. The factories copy their table values into a closure and, where it depends
 * on named labels or children, return it with a list of those needs. Progress is read from level
 * flags when an action runs, so coming back to a label can skip a step already done. The input
 * gate links the labels: the face and some waits open it, the item animation and the solved label
 * close it.
 */
#include "puzzles/puzzle_steps.h"

#include <charconv>

#include "engine/content_steps.h"
#include "engine/level_operations.h"

namespace puzzles {

using engine::ContentAction;
using engine::ZoomContext;

platform::Glow GlowValues::glow() const {
    platform::Glow g;
    // Dividing by 255.0 keeps the fractions that integer division would drop: 0xFF8000 becomes 1,
    // about 0.502 and 0. The fourth component stays 1 because opacity travels separately in alpha.
    g.color = {((colour >> 16) & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0, (colour & 0xFF) / 255.0, 1};
    // An opacity above 1 draws as full opacity; the renderer clamps it.
    g.alpha = opacity;
    g.blurX = blurX;
    g.blurY = blurY;
    g.strength = strength;
    g.inner = inner;
    return g;
}

std::string subTargetName(int item) { return "s_" + std::to_string(item); }

void showSubTargets(engine::LevelOperations& level, platform::Clip* container, const std::vector<SubTarget>& targets) {
    if (!container) return;
    for (const SubTarget& t : targets)
        if (platform::Clip* s = container->child(subTargetName(t.item))) s->setVisible(level.flag(t.flag) == 1);
}

std::string partName(const char* prefix, int i) { return prefix + std::to_string(i); }

std::vector<engine::ContentNeed> numberedParts(const char* prefix, int count) {
    std::vector<engine::ContentNeed> parts;
    for (int i = 1; i <= count; ++i) parts.push_back(engine::needs::closeUpChild(partName(prefix, i)));
    return parts;
}

ContentAction subTargetsShown(std::vector<SubTarget> targets) {
    std::vector<engine::ContentNeed> needed;
    // The names are gathered before the capture below moves the targets away and leaves nothing to
    // read.
    for (const SubTarget& t : targets) needed.push_back(engine::needs::closeUpChild(subTargetName(t.item)));
    return {[targets = std::move(targets)](ZoomContext& c) { showSubTargets(c.level, c.closeUp.get(), targets); },
            std::move(needed)};
}

namespace {

void hideTakenCopies(ZoomContext& c, platform::Clip* container, const std::vector<int>& items) {
    if (!container) return;
    for (int item : items)
        if (c.level.taken(item))
            if (platform::Clip* copy = container->child(engine::steps::pickUpName(item))) copy->setVisible(false);
}

}  // namespace

void applyRoomLook(engine::ZoomShotContent& zoomShot, const RoomLook& look) {
    // The child form leaves flags and prize copies to one engine action, so the separate
    // after-look is cleared; subTargets plays no part in this form.
    if (look.form == RoomLook::Form::Child) {
        zoomShot.roomLook = engine::steps::roomLookByFlags(look.looks, look.prizeCopies);
        zoomShot.afterLook = nullptr;
        return;
    }
    std::vector<engine::ContentNeed> looks, copies;
    for (const auto& [flag, label] : look.looks) looks.push_back(engine::needs::zoomShotLabel(label));
    for (const SubTarget& t : look.subTargets) looks.push_back(engine::needs::zoomShotChild(subTargetName(t.item)));
    for (int item : look.prizeCopies) copies.push_back(engine::needs::zoomShotChild(engine::steps::pickUpName(item)));
    zoomShot.roomLook = {[look](ZoomContext& c) {
                             // List order decides when several flags are set: with {5, a3} before
                             // {6, a4} and both at 1, the shot goes to a3. That return also skips
                             // the sub-targets, which are updated when no look flag is set.
                             for (const auto& [flag, label] : look.looks)
                                 if (c.level.flag(flag) == 1) {
                                     c.zoomShot.gotoAndStop(label);
                                     return;
                                 }
                             showSubTargets(c.level, c.zoomShot.get(), look.subTargets);
                         },
                         std::move(looks)};
    zoomShot.afterLook = {[copies = look.prizeCopies](ZoomContext& c) { hideTakenCopies(c, c.zoomShot.get(), copies); },
                          std::move(copies)};
}

ContentAction closedLabel(ClosedLabel closed) {
    ContentAction onTap = [closed](ZoomContext& c) {
        // The flag and the sub-zoom are recorded before the jump, so they are in place when the
        // close-up reaches opensTo.
        if (closed.tapSetsFlag) c.level.setFlag(closed.tapSetsFlag);
        if (closed.registersSubZoom) c.level.setSubZoom(c.closeUp);
        c.closeUp.gotoAndStop(closed.opensTo);
    };
    ContentAction arm = engine::steps::armHotspot(closed.hotspotHandler, std::move(onTap));
    std::vector<engine::ContentNeed> needed{engine::needs::closeUpLabel(closed.label),
                                            engine::needs::closeUpLabel(closed.opensTo)};
    if (closed.skipFlag) needed.push_back(engine::needs::closeUpLabel(closed.skipTo));
    for (const SubTarget& t : closed.subTargets) needed.push_back(engine::needs::closeUpChild(subTargetName(t.item)));
    needed.insert(needed.end(), arm.needs().begin(), arm.needs().end());
    return {[closed, arm](ZoomContext& c) {
        if (closed.skipFlag && c.level.flag(closed.skipFlag) == 1) {
            c.closeUp.gotoAndStop(closed.skipTo);
            return;
        }
        c.closeUp.gotoAndStop(closed.label);
        showSubTargets(c.level, c.closeUp.get(), closed.subTargets);
        arm(c);
    }, std::move(needed)};
}

ContentAction waitLabel(ItemStep step, std::string faceLabel) {
    std::vector<engine::ContentNeed> needed{engine::needs::closeUpLabel(faceLabel),
                                            engine::needs::closeUpLabel(step.waitLabel)};
    for (const SubTarget& t : step.subTargets) needed.push_back(engine::needs::closeUpChild(subTargetName(t.item)));
    return {[step, faceLabel](ZoomContext& c) {
        if (c.level.flag(step.flag) == 1) {
            c.closeUp.gotoAndStop(faceLabel);
            return;
        }
        c.closeUp.gotoAndStop(step.waitLabel);
        if (step.waitOpensGate) c.level.openInputGate();
        showSubTargets(c.level, c.closeUp.get(), step.subTargets);
    }, std::move(needed)};
}

ContentAction stepAnimationLabel(ItemStep step) {
    return [step](ZoomContext& c) {
        // The gate closed here stays closed until a later label opens it, such as a face made with
        // opensGate.
        c.level.closeInputGate();
        if (step.animationSetsFlag) c.level.setFlag(step.flag);
        if (step.animationClearsSubZoom) c.level.clearSubZoom();
    };
}

ContentAction faceLabel(std::string label, int solvedFlag, std::string endLabel, bool opensGate, ContentAction setUp) {
    std::vector<engine::ContentNeed> needed{engine::needs::closeUpLabel(label), engine::needs::closeUpLabel(endLabel)};
    needed.insert(needed.end(), setUp.needs().begin(), setUp.needs().end());
    return {[label, solvedFlag, endLabel, opensGate, setUp](ZoomContext& c) {
        if (c.level.flag(solvedFlag) == 1) {
            c.closeUp.gotoAndStop(endLabel);
            return;
        }
        c.closeUp.gotoAndStop(label);
        if (opensGate) c.level.openInputGate();
        // Set-up comes after the jump because it works on the face's children as they stand there;
        // swap grids, for instance, record tile positions at this point. On the solved path it
        // does not run, so no handlers are added.
        setUp(c);
    }, std::move(needed)};
}

// Swap grids and symbol stops pass 0 and false, since their own solve check sets the solved flag
// before it plays this label.
ContentAction solvedLabel(int setsFlag, bool clearsSubZoom) {
    return [setsFlag, clearsSubZoom](ZoomContext& c) {
        c.level.closeInputGate();
        if (setsFlag) c.level.setFlag(setsFlag);
        if (clearsSubZoom) c.level.clearSubZoom();
    };
}

// Parsing starts after the first character and stops at the first non-digit, so "c12x" gives 12.
// When there is no number, or one too large for int, from_chars leaves n untouched and the result
// is 0.
int numberInName(const std::string& name) {
    int n = 0;
    if (name.size() < 2) return 0;
    std::from_chars(name.data() + 1, name.data() + name.size(), n);
    return n;
}

}  // namespace puzzles
