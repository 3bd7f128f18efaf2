/*
 * Moves clips along x or y over time, on a clock handed in by the caller. A tween is only flagged
 * done when replaced, finished early or expired; the next update erases it, so the list can hold
 * ended entries in between. Completions are gathered first and run once the loop over the list is
 * over, since they may start tweens.
 */
#include "platform/runtime/tweens.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

void set(Clip& clip, TweenProperty p, double v) {
    if (p == TweenProperty::X)
        clip.setX(v);
    else
        clip.setY(v);
}

}  // namespace

void Tweens::start(const Owner& owner, Clip* clip, TweenProperty property, double to, double ms, Easing easing,
                   std::function<void()> onComplete) {
    if (!clip) return;
    // The replaced tween's completion never runs; the new one starts from wherever the clip is
    // now.
    for (auto& t : tweens_)
        if (t.clip.get() == clip && t.property == property) t.done = true;
    double from = property == TweenProperty::X ? clip->x() : clip->y();
    // The start time is the clock's last set value, not a fresh reading. Milliseconds become
    // microseconds, 250 to 250000, with a minimum of 1 so that progress never divides by zero.
    tweens_.push_back({owner.token(), ClipRef(clip), property, from, to, now_,
                       std::max<std::int64_t>(1, std::llround(ms * 1000)), easing, std::move(onComplete)});
}

void Tweens::update(std::int64_t now, const std::function<void(const std::function<void()>&)>& invoke) {
    now_ = now;
    finished_.clear();
    for (auto& t : tweens_) {
        if (t.done) continue;
        Clip* clip = t.clip.get();
        // With the owner gone the clip stays where it is and no completion runs.
        if (!clip || t.owner.expired()) {
            t.done = true;
            continue;
        }
        double progress = std::min(1.0, double(now - t.start) / double(t.duration));
        set(*clip, t.property, t.from + (t.to - t.from) * eased(t.easing, progress));
        if (progress >= 1.0) {
            t.done = true;
            if (t.onComplete) {
                OwnerToken owner = t.owner;
                // The owner is checked again when the callback runs, because an earlier callback
                // may have ended it.
                finished_.push_back([fn = std::move(t.onComplete), owner] {
                    if (!owner.expired()) fn();
                });
            }
        }
    }
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](const Tween& t) { return t.done; }),
                  tweens_.end());
    // Callbacks may start new tweens, so they run after the list is settled.
    auto callbacks = std::move(finished_);
    finished_.clear();
    for (auto& cb : callbacks) invoke(cb);
}

// Unlike update, this calls completions directly, before returning.
void Tweens::finish(const Clip* clip) {
    if (!clip) return;
    std::vector<std::function<void()>> callbacks;
    for (auto& t : tweens_) {
        if (t.done || t.clip.get() != clip) continue;
        t.done = true;
        if (t.owner.expired()) continue;
        set(*t.clip.get(), t.property, t.to);
        if (t.onComplete)
            callbacks.push_back([fn = std::move(t.onComplete), owner = t.owner] {
                if (!owner.expired()) fn();
            });
    }
    // The list is settled before a callback can start new tweens.
    for (auto& cb : callbacks) cb();
}

bool Tweens::active(const Clip* clip) const {
    return std::any_of(tweens_.begin(), tweens_.end(), [&](const Tween& t) { return !t.done && t.clip.get() == clip; });
}

}  // namespace platform
