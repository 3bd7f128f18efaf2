#pragma once
// What a video of the game shows of the player's finger, drawn over each frame: a small
// ripple where it went down, growing and fading, and the path of a drag, which fades once
// the finger is lifted. Times are the video's own, in milliseconds; the game never sees
// these marks, nor does a `shot`.
#include <optional>
#include <vector>

#include "platform/render/canvas.h"
#include "platform/render/geometry.h"

namespace app {

class TouchMarks {
public:
    static constexpr double kRippleMs = 450;     // a ripple grows and fades in this long
    static constexpr double kTrailFadeMs = 600;  // a drag's path fades this long after release
    static constexpr double kDragFrom = 4;       // a finger that went no farther than this tapped

    void press(platform::Point p, double atMs);
    // Moves with no finger down (a pointer hovering) leave no mark.
    void move(platform::Point p, double atMs);
    void release(platform::Point p, double atMs);

    // Draws the marks as they are at `atMs`, in stage coordinates, and forgets the faded;
    // true when something was drawn.
    bool draw(platform::Canvas& canvas, double atMs);
    bool empty() const { return gestures_.empty(); }

private:
    struct Gesture {
        std::vector<platform::Point> path;  // from where the finger went down
        double downMs = 0;
        std::optional<double> upMs;
        bool dragged = false;
    };
    bool drawRipple(platform::Canvas& canvas, const Gesture& g, double atMs) const;
    bool drawTrail(platform::Canvas& canvas, const Gesture& g, double atMs) const;
    bool faded(const Gesture& g, double atMs) const;

    std::vector<Gesture> gestures_;
    bool down_ = false;  // the last gesture's finger is still down
};

}  // namespace app
