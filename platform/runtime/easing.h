#pragma once
// The easing curves of keyframed content and of tweens: progress t in [0, 1] to eased
// progress, sine-shaped at the ends it names.
#include <cmath>

namespace platform {

enum class Easing { Linear, SineIn, SineOut, SineInOut };

inline double eased(Easing easing, double t) {
    switch (easing) {
        case Easing::SineIn: return 1 - std::cos(t * M_PI / 2);
        case Easing::SineOut: return std::sin(t * M_PI / 2);
        case Easing::SineInOut: return 0.5 - 0.5 * std::cos(t * M_PI);
        case Easing::Linear: break;
    }
    return t;
}

}  // namespace platform
