#include "app/tools/touch_marks.h"

#include <algorithm>
#include <cmath>

namespace app {
namespace {

// The shell's colours: its cream text, its gold and its darkest brown, which keeps a mark
// readable on the light walls as on the dark ones.
constexpr platform::Color kCream{0xf4 / 255.0, 0xe8 / 255.0, 0xcc / 255.0, 1};
constexpr platform::Color kGold{0xd4 / 255.0, 0xa2 / 255.0, 0x4c / 255.0, 1};
constexpr platform::Color kLightGold{0xec / 255.0, 0xc8 / 255.0, 0x79 / 255.0, 1};
constexpr platform::Color kShadow{0x1b / 255.0, 0x14 / 255.0, 0x09 / 255.0, 1};

platform::Paint paint(platform::Color c, double alpha) {
    platform::Paint p;
    c.a = std::clamp(alpha, 0.0, 1.0);
    p.color = c;
    return p;
}

double distance(platform::Point a, platform::Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

void TouchMarks::press(platform::Point p, double atMs) {
    // A press while a finger is down (a script may press twice) ends the earlier gesture.
    if (down_) gestures_.back().upMs = atMs;
    gestures_.push_back({{p}, atMs, std::nullopt, false});
    down_ = true;
}

void TouchMarks::move(platform::Point p, double atMs) {
    (void)atMs;
    if (!down_) return;
    Gesture& g = gestures_.back();
    g.path.push_back(p);
    g.dragged = g.dragged || distance(p, g.path.front()) > kDragFrom;
}

void TouchMarks::release(platform::Point p, double atMs) {
    if (!down_) return;
    move(p, atMs);
    gestures_.back().upMs = atMs;
    down_ = false;
}

bool TouchMarks::faded(const Gesture& g, double atMs) const {
    if (!g.upMs) return false;
    const double rippleEnd = g.downMs + kRippleMs;
    const double trailEnd = g.dragged ? *g.upMs + kTrailFadeMs : 0;
    return atMs >= std::max(rippleEnd, trailEnd);
}

bool TouchMarks::draw(platform::Canvas& canvas, double atMs) {
    // The gesture of a finger still down stays, however old.
    const auto held = gestures_.end() - (down_ ? 1 : 0);
    gestures_.erase(std::remove_if(gestures_.begin(), held, [&](const Gesture& g) { return faded(g, atMs); }), held);
    bool drew = false;
    for (const Gesture& g : gestures_) {
        if (g.dragged) drew = drawTrail(canvas, g, atMs) || drew;
        drew = drawRipple(canvas, g, atMs) || drew;
    }
    return drew;
}

bool TouchMarks::drawRipple(platform::Canvas& canvas, const Gesture& g, double atMs) const {
    const double t = (atMs - g.downMs) / kRippleMs;
    if (t < 0 || t >= 1) return false;
    // Quick at first, slowing as it fades, as a ring on water does.
    const double grown = 1 - (1 - t) * (1 - t);
    const double radius = 6 + 22 * grown;
    const double alpha = 1 - t;
    const platform::Point at = g.path.front();
    canvas.beginPath();
    canvas.ellipse(at.x, at.y, radius, radius);
    canvas.stroke(paint(kShadow, 0.5 * alpha), 6);
    canvas.stroke(paint(kCream, alpha), 3);
    canvas.beginPath();
    canvas.ellipse(at.x, at.y, 5, 5);
    canvas.fill(paint(kGold, alpha));
    return true;
}

bool TouchMarks::drawTrail(platform::Canvas& canvas, const Gesture& g, double atMs) const {
    double alpha = 0.9;
    if (g.upMs) alpha *= 1 - (atMs - *g.upMs) / kTrailFadeMs;
    if (alpha <= 0) return false;
    canvas.beginPath();
    canvas.moveTo(g.path.front().x, g.path.front().y);
    for (std::size_t i = 1; i < g.path.size(); ++i) canvas.lineTo(g.path[i].x, g.path[i].y);
    canvas.stroke(paint(kShadow, 0.5 * alpha), 7);
    canvas.stroke(paint(kLightGold, alpha), 4);
    // Where the finger is, or was lifted.
    const platform::Point end = g.path.back();
    canvas.beginPath();
    canvas.ellipse(end.x, end.y, 6, 6);
    canvas.fill(paint(kLightGold, alpha));
    return true;
}

}  // namespace app
