#pragma once
// The windowed game's time: the stage follows the real clock, except that after a stall
// (a debugger break, a suspended machine, a slow disk) it skips ahead instead of playing
// every missed frame pass in one go. From then on the game runs behind real time by the
// part of the stall it skipped.
#include <algorithm>
#include <cstdint>

namespace app {

class WindowClock {
public:
    static constexpr int kMaxFramesPerStep = 8;

    // The stage time to advance to now. `realMicros` is real time since the start,
    // `stageMicros` where the stage is; one step never covers more than kMaxFramesPerStep
    // frame passes' worth of time beyond `idleUntil`, up to which the stage had nothing to
    // do (a host that slept until then did not stall).
    std::int64_t stageTarget(std::int64_t realMicros, std::int64_t stageMicros, int frameRate,
                             std::int64_t idleUntil = 0) {
        const std::int64_t wanted = realMicros - lagMicros_;
        const std::int64_t from = std::max(stageMicros, std::min(idleUntil, wanted));
        const std::int64_t limit = from + kMaxFramesPerStep * 1000000LL / std::max(1, frameRate);
        if (wanted <= limit) return wanted;
        lagMicros_ += wanted - limit;
        return limit;
    }

    // The real time at which the stage will reach `stageMicros`, at the current lag.
    std::int64_t realTimeOf(std::int64_t stageMicros) const { return stageMicros + lagMicros_; }
    std::int64_t lagMicros() const { return lagMicros_; }

private:
    std::int64_t lagMicros_ = 0;
};

}  // namespace app
