#pragma once
// What a player sees of a tap beyond what the game makes of it: a short ripple where a tap
// lands that no button takes, a darker look on the button held down, and the controls that
// say "not now" faded while the game holds input back. None of it is a clip, so nothing a
// query walks changes: the renderer and the damage tracker read the tints of clips, and the
// hosts draw the ripples over the stage's picture.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/canvas.h"
#include "platform/render/geometry.h"

namespace platform {

class Clip;

// How feedback changes the drawing of a clip and all it contains.
struct ClipTint {
    double darken = 0;   // share of black laid over what it draws
    double opacity = 1;  // multiplies its own opacity
    bool plain() const { return darken <= 0 && opacity >= 1; }
};

class TouchFeedback {
public:
    static constexpr double kRippleMs = 380;         // a ripple grows and fades in this long
    static constexpr double kPressedAtLeastMs = 120;  // a quick tap still shows its button pressed
    static constexpr double kBusyAfterMs = 250;       // input held back longer than this shows
    static constexpr double kPressedDarken = 0.3;
    static constexpr double kBusyOpacity = 0.35;

    // A press at `p`, taken by `button` (the nearest clip in button mode under it) or by
    // nothing. Each returns true when the tints changed, so the picture must be redrawn.
    bool pressed(Clip* button, Point p, double nowMs);
    bool released(double nowMs);
    // Once a frame pass: whether the input gate (the root's pointer input) is open now.
    bool update(bool inputOpen, double nowMs);

    // Clips faded while input is held back (the arrows and the buttons beside the room).
    void fadeWhileBusy(Clip* clip);
    bool busy() const { return busy_; }
    // Whether the look may change with time alone: a tapped button's pressed look ends, or
    // input held back turns busy.
    bool changesWithTime() const { return (pressedShown_ && !fingerDown_) || (!inputOpen_ && !busy_); }

    ClipTint tintOf(const Clip& clip) const;

    // The ripples that show at `nowMs`, and the stage rectangles they cover; true when any.
    bool drawRipples(Canvas& canvas, double nowMs) const;
    void rippleRegions(double nowMs, std::vector<Rect>& out) const;
    bool rippling(double nowMs) const;

    // Where one ripple at `p` may draw, anti-aliasing included.
    static Rect rippleRegion(Point p);

private:
    struct Held {
        const Clip* raw = nullptr;  // compared first; the weak reference says it is still that clip
        std::weak_ptr<const Clip> clip;
    };
    struct Ripple {
        Point at;
        double startMs = -1e300;
    };
    static bool same(const Held& held, const Clip& clip) { return held.raw == &clip && !held.clip.expired(); }
    bool pressedLookShown() const { return pressedShown_ && pressedButton_.raw; }

    Held pressedButton_;
    double pressedAtMs_ = 0;
    bool fingerDown_ = false;
    bool pressedShown_ = false;

    std::vector<Held> fadedWhileBusy_;
    bool inputOpen_ = true;
    double closedSinceMs_ = 0;
    bool busy_ = false;

    // A few at once: a fast second tap does not wipe the first.
    std::array<Ripple, 4> ripples_{};
    std::size_t nextRipple_ = 0;
};

}  // namespace platform
