#pragma once
// One-shot delays and repeating intervals in milliseconds, fired in due order. The stage
// loop asks for the next due time and fires timers between frame passes.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/runtime/owner.h"

namespace platform {

using TimerId = std::uint64_t;

class Scheduler {
public:
    TimerId delay(const Owner& owner, double ms, std::function<void()> fn);
    TimerId interval(const Owner& owner, double ms, std::function<void()> fn);
    void cancel(TimerId id);
    bool pending(TimerId id) const;

    // Due time (microseconds) of the earliest live timer.
    std::optional<std::int64_t> nextDue();
    // The latest due time among the live timers due by `latest`, none if none is: a host
    // waking once for a close group of timers.
    std::optional<std::int64_t> lastDueBy(std::int64_t latest);
    // A timer taken for running: its callback is shared, so taking an interval's turn
    // copies nothing; the owner may be dropped by an earlier callback of the same instant.
    struct Due {
        std::shared_ptr<const std::function<void()>> fn;
        OwnerToken owner;
        explicit operator bool() const { return fn != nullptr; }
        void operator()() const {
            if (!owner.expired()) (*fn)();
        }
    };
    // Takes the earliest timer due at or before `now`; an interval is rescheduled first,
    // so it may cancel itself from its callback.
    Due takeDue(std::int64_t now);

    void setNow(std::int64_t micros) { now_ = micros; }
    std::int64_t now() const { return now_; }
    std::size_t liveCount() const;

private:
    struct Timer {
        TimerId id;
        std::int64_t due;
        std::int64_t period;  // 0 for a one-shot delay
        std::uint64_t seq;    // ties keep registration order
        OwnerToken owner;
        std::shared_ptr<const std::function<void()>> fn;
        bool cancelled = false;
    };
    TimerId add(const Owner& owner, double ms, std::function<void()> fn, bool repeat);
    void dropDead();
    Timer* earliest();

    std::vector<Timer> timers_;
    std::int64_t now_ = 0;
    TimerId nextId_ = 1;
    std::uint64_t nextSeq_ = 1;
};

}  // namespace platform
