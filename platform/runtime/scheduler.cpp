/*
 * Keeps timers in one unsorted vector and finds the next one by scanning for the smallest due
 * time, with ties broken by sequence number. Cancelling just flags an entry, and nextDue and
 * lastDueBy erase the flagged and ownerless ones. New due times count from the clock given to
 * setNow, so it must be current before timers are added.
 */
#include "platform/runtime/scheduler.h"

#include <algorithm>
#include <cmath>

namespace platform {

TimerId Scheduler::add(const Owner& owner, double ms, std::function<void()> fn, bool repeat) {
    std::int64_t micros = std::max<std::int64_t>(0, std::llround(ms * 1000.0));
    // An interval of 0 would fire forever within one instant.
    std::int64_t period = repeat ? std::max<std::int64_t>(micros, 1000) : 0;
    TimerId id = nextId_++;
    // At clock 1000000, a delay of 2.5 ms is due at 1002500; an interval of 0.2 ms is raised to a
    // period of 1000 and due at 1001000.
    timers_.push_back({id, now_ + (repeat ? period : micros), period, nextSeq_++, owner.token(),
                       std::make_shared<const std::function<void()>>(std::move(fn))});
    return id;
}

TimerId Scheduler::delay(const Owner& owner, double ms, std::function<void()> fn) {
    return add(owner, ms, std::move(fn), false);
}

TimerId Scheduler::interval(const Owner& owner, double ms, std::function<void()> fn) {
    return add(owner, ms, std::move(fn), true);
}

void Scheduler::cancel(TimerId id) {
    for (auto& t : timers_)
        if (t.id == id) t.cancelled = true;
}

bool Scheduler::pending(TimerId id) const {
    for (const auto& t : timers_)
        if (t.id == id) return !t.cancelled && !t.owner.expired();
    return false;
}

void Scheduler::dropDead() {
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(),
                                 [](const Timer& t) { return t.cancelled || t.owner.expired(); }),
                  timers_.end());
}

Scheduler::Timer* Scheduler::earliest() {
    Timer* best = nullptr;
    for (auto& t : timers_) {
        // Needed because takeDue scans without calling dropDead first.
        if (t.cancelled || t.owner.expired()) continue;
        if (!best || t.due < best->due || (t.due == best->due && t.seq < best->seq)) best = &t;
    }
    return best;
}

std::optional<std::int64_t> Scheduler::nextDue() {
    dropDead();
    if (Timer* t = earliest()) return t->due;
    return std::nullopt;
}

std::optional<std::int64_t> Scheduler::lastDueBy(std::int64_t latest) {
    dropDead();
    std::optional<std::int64_t> last;
    for (const Timer& t : timers_)
        if (!t.cancelled && t.due <= latest && (!last || t.due > *last)) last = t.due;
    return last;
}

Scheduler::Due Scheduler::takeDue(std::int64_t now) {
    Timer* t = earliest();
    if (!t || t->due > now) return {};
    // Shares the callback, so it survives if running it adds timers and reallocates the vector.
    Due due{t->fn, t->owner};
    if (t->period > 0) {
        // Counts from the old due time, so late turns do not drift.
        t->due += t->period;
        t->seq = nextSeq_++;
    } else {
        t->cancelled = true;
    }
    return due;
}

std::size_t Scheduler::liveCount() const {
    return std::count_if(timers_.begin(), timers_.end(),
                         [](const Timer& t) { return !t.cancelled && !t.owner.expired(); });
}

}  // namespace platform
