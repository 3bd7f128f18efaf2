#include "puzzles/dial_lock.h"

#include <memory>
#include <stdexcept>

#include "engine/content_steps.h"
#include "engine/level_operations.h"

namespace puzzles {

using engine::ContentAction;
using engine::ZoomContext;

namespace {

DialLock lock(int level, int zoomShot, int view, int wrapFrame, std::vector<int> solution,
              std::vector<int> preconditions, int solvedFlag, int prize) {
    DialLock d;
    d.level = level;
    d.zoomShot = zoomShot;
    d.view = view;
    d.wrapFrame = wrapFrame;
    d.solution = std::move(solution);
    d.preconditions = std::move(preconditions);
    d.delayMs = level == 1 ? 300 : 140;
    d.solvedFlag = solvedFlag;
    d.prizes = {prize};
    d.roomLook = {RoomLook::Form::Child, {{solvedFlag, "a2"}}, {prize}, {}};
    return d;
}

// The level 2 lock behind an item step: its dials appear once item 2 has been used.
DialLock l2Spot11() {
    DialLock d = lock(2, 11, 2, 4, {3, 1, 2}, {}, 5, 3);
    d.faceLabel = "a4";
    d.solvedLabel = "a5";
    d.endLabel = "a6";
    d.registersSubZoom = false;
    d.faceOpensGate = true;
    d.itemStep.flag = 6;
    d.itemStep.animationSetsFlag = true;
    d.roomLook.looks = {{5, "a3"}, {6, "a2"}};
    return d;
}

std::vector<DialLock> buildTable() {
    return {
        lock(1, 4, 1, 10, {3, 5, 6}, {17}, 4, 4),
        lock(1, 6, 1, 3, {2, 1, 1, 1, 2, 1}, {8, 9}, 7, 8),
        lock(1, 9, 1, 10, {5, 3, 6, 9, 8}, {24}, 10, 10),
        lock(1, 10, 2, 6, {2, 3, 5, 4}, {3}, 11, 11),
        lock(1, 14, 3, 7, {4, 3, 2}, {14}, 16, 3),
        lock(1, 20, 4, 11, {5, 6, 7}, {15}, 23, 16),
        lock(2, 2, 1, 9, {8, 7, 5, 2}, {20}, 21, 12),
        l2Spot11(),
        lock(2, 16, 3, 8, {7, 5, 2}, {9}, 10, 5),
        lock(2, 18, 3, 5, {4, 2, 1}, {13}, 14, 8),
    };
}

std::string handlerName(const DialLock& d) { return "NUM_CHANGE_FUN_" + std::to_string(d.zoomShot); }

constexpr const char* kDial = "c";

platform::Clip* dialOf(platform::Clip* closeUp, int i) { return closeUp ? closeUp->child(partName(kDial, i)) : nullptr; }

// NUM_CHANGE_FUN_<N>: the tapped dial steps on; the lock opens when all dials match.
void NUM_CHANGE_FUN(const DialLock& d, engine::LevelOperations& level, platform::ClipRef closeUpRef,
                    platform::Clip* dial) {
    platform::Clip* closeUp = closeUpRef.get();
    if (!closeUp || !dial) return;
    // Frame W is never shown: the dial goes from W-1 straight back to 1.
    int next = dial->currentFrame() + 1;
    dial->gotoAndStop(next >= d.wrapFrame ? 1 : next);

    bool preconditionsMet = true;
    for (int f : d.preconditions) preconditionsMet = preconditionsMet && level.flag(f) == 1;
    int matching = 0;
    for (int i = 1; i <= d.dials(); ++i) {
        platform::Clip* c = dialOf(closeUp, i);
        if (preconditionsMet && c && c->currentFrame() == d.solution[i - 1]) ++matching;
    }
    if (matching != d.dials()) return;

    for (int i = 1; i <= d.dials(); ++i) level.offTap(dialOf(closeUp, i), handlerName(d));
    level.DisabledFunc();
    level.after(d.delayMs, [closeUpRef, label = d.solvedLabel] { closeUpRef.gotoAndPlay(label); });
}

// The dial face: every dial back on frame 1 with the tap handler.
ContentAction setUpDials(std::shared_ptr<const DialLock> d) {
    return {[d](ZoomContext& c) {
        engine::LevelOperations* level = &c.level;
        platform::ClipRef closeUp(c.closeUp);
        for (int i = 1; i <= d->dials(); ++i) {
            platform::Clip* dial = dialOf(c.closeUp, i);
            if (!dial) continue;
            dial->num = i;
            dial->gotoAndStop(1);
            level->onTap(dial, handlerName(*d), [d, level, closeUp](platform::PointerEvent& e) {
                NUM_CHANGE_FUN(*d, *level, closeUp, e.currentTarget);
            });
        }
    }, numberedParts(kDial, d->dials())};
}

}  // namespace

std::string DialLock::name() const {
    return "L" + std::to_string(level) + " spot " + std::to_string(zoomShot) + " dial";
}

const std::vector<DialLock>& dialLocks() {
    static const std::vector<DialLock> table = buildTable();
    return table;
}

const DialLock& dialLock(std::string_view name) {
    for (const DialLock& d : dialLocks())
        if (d.name() == name) return d;
    throw std::out_of_range("no dial lock named " + std::string(name));
}

engine::LabelSteps dialLockCloseUp(const DialLock& lock) {
    auto d = std::make_shared<const DialLock>(lock);
    const std::string id = std::to_string(d->zoomShot);
    ClosedLabel closed;
    closed.label = d->closedLabel;
    closed.skipFlag = d->solvedFlag;
    closed.skipTo = d->endLabel;
    closed.hotspotHandler = "Z_" + id + "_CLIP_CLICK";
    closed.registersSubZoom = d->registersSubZoom;
    closed.opensTo = d->itemStep ? d->itemStep.waitLabel : d->faceLabel;

    engine::LabelSteps labels{{d->closedLabel, closedLabel(closed)}};
    if (d->itemStep) {
        labels.push_back({d->itemStep.waitLabel, waitLabel(d->itemStep, d->faceLabel)});
        labels.push_back({d->itemStep.animationLabel, stepAnimationLabel(d->itemStep)});
    }
    labels.push_back({d->faceLabel, faceLabel(d->faceLabel, d->solvedFlag, d->endLabel, d->faceOpensGate, setUpDials(d))});
    labels.push_back({d->solvedLabel, solvedLabel(d->solvedFlag, true)});
    labels.push_back({d->endLabel, engine::steps::endLabel(d->endLabel, d->prizes)});
    return labels;
}

engine::ZoomShotContent dialLockSpot(const DialLock& lock) {
    engine::ZoomShotContent z;
    z.number = lock.zoomShot;
    z.closeUp = dialLockCloseUp(lock);
    applyRoomLook(z, lock.roomLook);
    return z;
}

}  // namespace puzzles
