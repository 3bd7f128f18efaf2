/*
 * Computes a placed child's transform at a parent frame and looks up labels and children by name.
 * A pose starts from the base, takes on each keyframe's properties in turn, then is eased towards
 * the next keyframe. The lookups are linear and return the first match.
 */
#include "platform/runtime/symbol.h"

#include <cmath>

namespace platform {
namespace {

void applyKey(TransformState& s, const Keyframe& k) {
    if (k.x) s.x = *k.x;
    if (k.y) s.y = *k.y;
    if (k.scaleX) s.scaleX = *k.scaleX;
    if (k.scaleY) s.scaleY = *k.scaleY;
    if (k.rotation) s.rotation = *k.rotation;
    if (k.alpha) s.alpha = *k.alpha;
}

double lerp(double a, double b, double t) { return a + (b - a) * t; }

}  // namespace

TransformState Placement::stateAt(int frame) const {
    TransformState from = base;
    if (keys.empty()) return from;
    // Keyframes carry only the properties they change; walk them to build full states.
    size_t i = 0;
    applyKey(from, keys[0]);
    while (i + 1 < keys.size() && keys[i + 1].frame <= frame) {
        ++i;
        applyKey(from, keys[i]);
    }
    // At or before the first key, or past the last, the pose holds. Otherwise the key frames
    // differ, so the division below cannot be by zero: keys at 1 and 11 give frame 6 t = 0.5.
    if (i + 1 >= keys.size() || frame <= keys[i].frame) return from;
    TransformState to = from;
    applyKey(to, keys[i + 1]);
    double t = double(frame - keys[i].frame) / double(keys[i + 1].frame - keys[i].frame);
    t = eased(keys[i].ease, t);
    return {lerp(from.x, to.x, t),           lerp(from.y, to.y, t),
            lerp(from.scaleX, to.scaleX, t), lerp(from.scaleY, to.scaleY, t),
            lerp(from.rotation, to.rotation, t), lerp(from.alpha, to.alpha, t)};
}

int Symbol::frameOfLabel(const std::string& label) const {
    for (const auto& l : labels)
        if (l.name == label) return l.frame;
    // Frames count from 1, so 0 means no such label.
    return 0;
}

const Placement* Symbol::findChild(const std::string& name) const {
    for (const auto& p : children)
        if (p.name == name) return &p;
    return nullptr;
}

}  // namespace platform
