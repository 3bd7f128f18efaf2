#pragma once
// Position tweens of clips over a time, with an optional sine ease-in and a completion
// callback. Updated once per frame pass from the stage clock.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/runtime/clip.h"
#include "platform/runtime/easing.h"
#include "platform/runtime/owner.h"

namespace platform {

enum class TweenProperty { X, Y };

class Tweens {
public:
    // A new tween of the same clip and property replaces the running one.
    void start(const Owner& owner, Clip* clip, TweenProperty property, double to, double ms, Easing easing,
               std::function<void()> onComplete = {});
    // Advances every tween to `now`; completion callbacks run through `invoke`.
    void update(std::int64_t now, const std::function<void(const std::function<void()>&)>& invoke);
    void setNow(std::int64_t now) { now_ = now; }
    // Ends the running tweens of a clip at once: each puts the clip at its end value, and
    // its completion runs now, as when its time is up.
    void finish(const Clip* clip);
    bool active(const Clip* clip) const;
    std::size_t count() const { return tweens_.size(); }

private:
    struct Tween {
        OwnerToken owner;
        ClipRef clip;
        TweenProperty property;
        double from, to;
        std::int64_t start, duration;
        Easing easing;
        std::function<void()> onComplete;
        bool done = false;
    };
    std::vector<Tween> tweens_;
    std::vector<std::function<void()>> finished_;
    std::int64_t now_ = 0;
};

}  // namespace platform
