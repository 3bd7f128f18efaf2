#include "platform/render/touch_feedback.h"

#include <algorithm>

#include "platform/runtime/clip.h"

namespace platform {
namespace {

// A ring of light on a dark rim reads on the light walls as on the dark ones.
constexpr Color kRing{0xf4 / 255.0, 0xe8 / 255.0, 0xcc / 255.0, 1};
constexpr Color kRim{0x1b / 255.0, 0x14 / 255.0, 0x09 / 255.0, 1};
constexpr double kStartRadius = 5, kEndRadius = 24;
constexpr double kRingWidth = 2.5, kRimWidth = 5;
// Half the rim and a stage unit of anti-aliasing beyond the widest ring.
constexpr double kReach = kEndRadius + kRimWidth / 2 + 1.5;

Paint faded(Color c, double alpha) {
    Paint p;
    c.a = std::clamp(alpha, 0.0, 1.0);
    p.color = c;
    return p;
}

}  // namespace

bool TouchFeedback::pressed(Clip* button, Point p, double nowMs) {
    const bool hadLook = pressedLookShown();
    fingerDown_ = true;
    if (!button) {
        ripples_[nextRipple_] = {p, nowMs};
        nextRipple_ = (nextRipple_ + 1) % ripples_.size();
        pressedButton_ = {};
        pressedShown_ = false;
        return hadLook;
    }
    pressedButton_ = {button, button->weak_from_this()};
    pressedAtMs_ = nowMs;
    pressedShown_ = true;
    return true;
}

bool TouchFeedback::released(double nowMs) {
    fingerDown_ = false;
    return update(inputOpen_, nowMs);
}

bool TouchFeedback::update(bool inputOpen, double nowMs) {
    bool changed = false;
    if (pressedShown_ && !fingerDown_) {
        // A quick tap keeps the pressed look long enough to be seen, on a button that stays
        // one (a dial, a bell); one that the tap disarmed (a spot that opened) shows at once
        // what it became.
        auto button = pressedButton_.clip.lock();
        const bool stillButton = button && button->onStage() && button->buttonMode();
        if (!stillButton || nowMs - pressedAtMs_ >= kPressedAtLeastMs) {
            pressedShown_ = false;
            pressedButton_ = {};
            changed = true;
        }
    }
    if (inputOpen != inputOpen_) {
        inputOpen_ = inputOpen;
        closedSinceMs_ = nowMs;
    }
    // Short holds (a scroll, an icon flying in) pass unmarked; longer ones show at once.
    const bool busy = !inputOpen_ && nowMs - closedSinceMs_ >= kBusyAfterMs;
    if (busy != busy_) {
        busy_ = busy;
        changed = changed || !fadedWhileBusy_.empty();
    }
    return changed;
}

void TouchFeedback::fadeWhileBusy(Clip* clip) {
    if (!clip) return;
    fadedWhileBusy_.erase(std::remove_if(fadedWhileBusy_.begin(), fadedWhileBusy_.end(),
                                         [](const Held& h) { return h.clip.expired(); }),
                          fadedWhileBusy_.end());
    for (const Held& h : fadedWhileBusy_)
        if (same(h, *clip)) return;
    fadedWhileBusy_.push_back({clip, clip->weak_from_this()});
}

ClipTint TouchFeedback::tintOf(const Clip& clip) const {
    ClipTint tint;
    if (pressedShown_ && same(pressedButton_, clip)) tint.darken = kPressedDarken;
    if (busy_)
        for (const Held& h : fadedWhileBusy_)
            if (same(h, clip)) tint.opacity = kBusyOpacity;
    return tint;
}

bool TouchFeedback::drawRipples(Canvas& canvas, double nowMs) const {
    bool drew = false;
    for (const Ripple& r : ripples_) {
        const double t = (nowMs - r.startMs) / kRippleMs;
        if (t < 0 || t >= 1) continue;
        // Quick at first and slowing as it fades, as a ring on water does.
        const double grown = 1 - (1 - t) * (1 - t);
        const double radius = kStartRadius + (kEndRadius - kStartRadius) * grown;
        const double alpha = 1 - t;
        canvas.beginPath();
        canvas.ellipse(r.at.x, r.at.y, radius, radius);
        canvas.stroke(faded(kRim, 0.45 * alpha), kRimWidth);
        canvas.stroke(faded(kRing, 0.9 * alpha), kRingWidth);
        drew = true;
    }
    return drew;
}

Rect TouchFeedback::rippleRegion(Point p) { return {p.x - kReach, p.y - kReach, 2 * kReach, 2 * kReach}; }

void TouchFeedback::rippleRegions(double nowMs, std::vector<Rect>& out) const {
    for (const Ripple& r : ripples_)
        if (nowMs >= r.startMs && nowMs - r.startMs < kRippleMs) out.push_back(rippleRegion(r.at));
}

bool TouchFeedback::rippling(double nowMs) const {
    return std::any_of(ripples_.begin(), ripples_.end(),
                       [&](const Ripple& r) { return nowMs >= r.startMs && nowMs - r.startMs < kRippleMs; });
}

}  // namespace platform
