/*
 * Runs rows of dials that open a lock when every one shows its solution frame, and builds the
 * close-up labels around them. readDialLock rejects solutions the dials could not show;
 * dialLockCloseUp keeps a shared const copy of the lock for the face label's action and the tap
 * handlers. There are no counters: the state is the dials' current frames, which each tap advances
 * and then compares afresh. A match schedules the solved label, and the solved flag is handed to
 * that label, not set by the tap.
 */
#include "puzzles/dial_lock.h"

#include <memory>
#include <stdexcept>

#include "engine/content_steps.h"
#include "engine/level_operations.h"

namespace puzzles {

using engine::ContentAction;
using engine::ZoomContext;

namespace {

// Registering and removing the tap handler both go by this name, so they must build it the same
// way. Zoom shot 4 gives "turnDial4".
std::string handlerName(const DialLock& d) { return "turnDial" + std::to_string(d.zoomShot); }

constexpr const char* kDial = "c";

platform::Clip* dialOf(platform::Clip* closeUp, int i) { return closeUp ? closeUp->child(partName(kDial, i)) : nullptr; }

// turnDial<N>: the tapped dial steps on; the lock opens when all dials match.
void turnDial(const DialLock& d, engine::LevelOperations& level, platform::ClipRef closeUpRef,
                    platform::Clip* dial) {
    platform::Clip* closeUp = closeUpRef.get();
    if (!closeUp || !dial) return;
    // Frame W is never shown: the dial goes from W-1 straight back to 1.
    int next = dial->currentFrame() + 1;
    // With W = 11, a dial on 9 goes to 10, and a dial on 10 computes 11 and goes to 1.
    dial->gotoAndStop(next >= d.wrapFrame ? 1 : next);

    // Tested only on a tap, after the dial has moved. A flag set while the dials already match
    // opens nothing until a later tap leaves them matching again. An empty list counts as met.
    bool preconditionsMet = true;
    for (int f : d.preconditions) preconditionsMet = preconditionsMet && level.flag(f) == 1;
    int matching = 0;
    for (int i = 1; i <= d.dials(); ++i) {
        platform::Clip* c = dialOf(closeUp, i);
        // Dials count from 1 and the solution from 0, so c1 is held against solution[0]. A missing
        // dial is never counted, which keeps the lock shut.
        if (preconditionsMet && c && c->currentFrame() == d.solution[i - 1]) ++matching;
    }
    if (matching != d.dials()) return;

    for (int i = 1; i <= d.dials(); ++i) level.offTap(dialOf(closeUp, i), handlerName(d));
    level.closeInputGate();
    // The timer carries its own copy of the label, so it needs nothing from the DialLock when it
    // fires.
    level.after(d.delayMs, [closeUpRef, label = d.solvedLabel] { closeUpRef.gotoAndPlay(label); });
}

// The dial face: every dial back on frame 1 with the tap handler.
ContentAction setUpDials(std::shared_ptr<const DialLock> d) {
    // The set-up does not test the solution. A single dial whose solution is frame 1 starts out
    // matching, yet with W = 11 it takes ten taps, a full turn, to open the lock.
    return {[d](ZoomContext& c) {
        // The tap handler outlives this call, so it captures the level pointer and a ClipRef
        // instead of the context c.
        engine::LevelOperations* level = &c.level;
        platform::ClipRef closeUp(c.closeUp);
        for (int i = 1; i <= d->dials(); ++i) {
            platform::Clip* dial = dialOf(c.closeUp.get(), i);
            if (!dial) continue;
            dial->num = i;
            dial->gotoAndStop(1);
            level->onTap(dial, handlerName(*d), [d, level, closeUp](platform::PointerEvent& e) {
                turnDial(*d, *level, closeUp, e.currentTarget);
            });
        }
    }, numberedParts(kDial, d->dials())};
}

}  // namespace

std::string DialLock::name() const {
    return "L" + std::to_string(level) + " spot " + std::to_string(zoomShot) + " dial";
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

namespace puzzles {

DialLock readDialLock(const platform::DataNode& v, const PuzzleLevel& level) {
    v.object({"comment", "zoomShot", "view", "wrapFrame", "solution", "preconditions", "delayMs", "solvedFlag", "prizes",
              "closedLabel", "faceLabel", "solvedLabel", "endLabel", "registersSubZoom", "faceOpensGate", "itemStep",
              "roomLook"},
             "a dial lock object");
    DialLock d;
    d.level = level.level();
    d.zoomShot = level.zoomShot(v["zoomShot"]);
    d.view = level.view(v["view"]);
    // At least 2, so that there is a frame below W for a dial to show.
    d.wrapFrame = v["wrapFrame"].integer(2, engine::level_limits::kDialWrapFrame);
    d.solution = v["solution"].integers(engine::level_limits::kDials);
    // The solution's length is also the number of dials, so an empty one would leave nothing to
    // tap.
    if (d.solution.empty()) v["solution"].fail("expected a frame for each dial");
    // Frame W is never shown, so a code needing it could never be entered.
    for (std::size_t i = 0; i < d.solution.size(); ++i)
        if (d.solution[i] < 1 || d.solution[i] >= d.wrapFrame)
            v["solution"].list()[i].fail("a dial shows frames 1 to " + std::to_string(d.wrapFrame - 1));
    d.preconditions = level.flags(v["preconditions"]);
    d.delayMs = v.numberOr("delayMs", level.dialDelayMs);
    d.solvedFlag = level.flag(v["solvedFlag"]);
    d.prizes = level.items(v["prizes"]);
    d.closedLabel = v.textOr("closedLabel", d.closedLabel);
    d.faceLabel = v.textOr("faceLabel", d.faceLabel);
    d.solvedLabel = v.textOr("solvedLabel", d.solvedLabel);
    d.endLabel = v.textOr("endLabel", d.endLabel);
    d.registersSubZoom = v.booleanOr("registersSubZoom", d.registersSubZoom);
    d.faceOpensGate = v.booleanOr("faceOpensGate", d.faceOpensGate);
    if (v.has("itemStep")) d.itemStep = readItemStep(v["itemStep"], level);
    // Has to follow solvedFlag and prizes, which it uses as defaults.
    d.roomLook = readRoomLook(v, level, d.solvedFlag, d.prizes);
    return d;
}

}  // namespace puzzles
