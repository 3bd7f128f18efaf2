#include "app/host_loop.h"

#include <algorithm>
#include <iostream>


namespace app {
namespace {

// Up as the runner's `network` command sets it: some interface is active.
bool networkUp(const platform::NetworkService& network) {
    for (const auto& interface : network.interfaces())
        if (interface.active) return true;
    return false;
}

}  // namespace

HostLoop::HostLoop(Session& session, platform::NetworkService& network, const platform::DebugLog& hostLog)
    : session_(session), network_(network), hostLog_(hostLog) {}

void HostLoop::step(std::int64_t realMicros) {
    // The game sets the network's change callback; what it queues runs right after.
    session_.stage().invoke([this] { network_.poll(); });
    if (recorder_) {
        const bool up = networkUp(network_);
        if (recordedNetworkUp_ && *recordedNetworkUp_ != up) recorder_->network(up);
        recordedNetworkUp_ = up;
    }
    platform::Stage& stage = session_.stage();
    // A stage with nothing to do until its next timer did not stall while the host slept.
    std::int64_t idleUntil = stage.nowMicros();
    if (!recorder_ && !framesDue()) idleUntil = stage.timers().nextDue().value_or(kNothingDue);
    const std::int64_t target = clock_.stageTarget(realMicros, stage.nowMicros(), stage.frameRate(), idleUntil);
    if (recorder_) {
        while (stage.nextFrameTime() <= target) stage.advanceTo(stage.nextFrameTime());
    } else {
        stage.advanceTo(target);
    }
    const bool awake = session_.lifecycle().keepingAwake();
    if (screenKeptAwake_ == awake) return;
    screenKeptAwake_ = awake;
    if (keepAwake_) keepAwake_(awake);
}

bool HostLoop::present(PictureTarget& target, bool force) {
    platform::Stage& stage = session_.stage();
    platform::SimulatedAds& ads = session_.ads();
    force = force || target.pictureLost();
    if (drawBetweenPasses_) drag_.place(session_);
    // A steady screen costs no drawing at all.
    if (!force && shownStageVersion_ == stage.pictureVersion() && shownAdsVersion_ == ads.pictureVersion() &&
        !painter_.overlayDue(session_)) {
        warmingLeft_ = warming_.warm();
        return false;
    }
    shownStageVersion_ = stage.pictureVersion();
    shownAdsVersion_ = ads.pictureVersion();
    // Only what changed is repainted; a change nobody can see repaints nothing.
    const std::vector<platform::Rect>& regions = painter_.damage(session_, force);
    if (regions.empty()) return false;
    platform::Canvas& canvas = target.beginPicture(regions);
    painter_.draw(session_, canvas);
    warming_.drewOn(canvas);
    target.endPicture();
    // On a still screen what the picture calls for of the warming is done now, not at a
    // wake-up of its own; while things move, idle frames will come for it.
    warmingLeft_ = stageFramesDue() || warming_.warm();
    return true;
}

void HostLoop::echoLogs() {
    hostEcho_.flush(hostLog_);
    if (echoGameLog_) sessionEcho_.flush(session_.log());
}

bool HostLoop::framesDue() const { return warmingLeft_ || stageFramesDue(); }

bool HostLoop::stageFramesDue() const {
    if (painter_.overlayDue(session_)) return true;
    // A clip that plays unseen (beneath a close-up) and runs no frame action can wait.
    return session_.stage().framePassWanted(
        [this](const platform::Clip& clip) { return clip.hasFrameActions() || painter_.shows(clip); });
}

std::int64_t HostLoop::nextDueRealMicros(std::int64_t gatherMicros) const {
    platform::Stage& stage = session_.stage();
    // Recorded, every input waits for a frame pass, and so does a timer.
    if (recorder_) return clock_.realTimeOf(stage.nextFrameTime());
    if (drawBetweenPasses_ && drag_.following(session_)) return clock_.realTimeOf(stage.nowMicros());
    std::optional<std::int64_t> due = stage.timers().nextDue();
    if (due && gatherMicros > 0) due = stage.timers().lastDueBy(*due + gatherMicros);
    if (framesDue()) due = std::min(due.value_or(kNothingDue), stage.nextFrameTime());
    return due ? clock_.realTimeOf(*due) : kNothingDue;
}

void HostLoop::LogEcho::flush(const platform::DebugLog& log) {
    log.forEachSince(printed_, [](const std::string& line) { std::cerr << "escape-room: " << line << "\n"; });
}

}  // namespace app
