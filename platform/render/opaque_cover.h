#pragma once
// Where a picture's opaque rectangles paint over everything drawn before them: drawing that
// lies wholly beneath one drawn later (the wall behind an open close-up, the furniture on
// it) cannot be seen, so the renderer neither draws nor keeps it. Rectangles are in device
// pixels; only large ones are remembered, and those whose union is a rectangle (a close-up's
// backdrop beside the inventory panel) are also taken together.
#include <vector>

#include "platform/render/geometry.h"

namespace platform {

class OpaqueCover {
public:
    // Starts a picture whose pixels are `seen`: what lies beyond them is never shown, so a
    // rectangle reaching their edge covers all beyond it too. Off the device's pixels (in
    // stage units, say) two rectangles that only meet may leave a seam partly painted, so
    // only overlapping ones are taken together.
    void begin(const Rect& seen, bool onPixels = true);
    // An opaque rectangle painted by the drawing at `order` (the picture's drawing order).
    void add(const Rect& area, int order);
    // After the last add: joins rectangles and steps their edges in, off the anti-aliased
    // pixels they only partly paint.
    void settle();
    // Whether drawing at `order` that reaches no further than `extent` is painted over by
    // rectangles drawn after it.
    bool hides(int order, const Rect& extent) const;

    // How far inside a rectangle's edge drawing must stay to be hidden: its anti-aliased
    // edge pixel, and a kept picture placed up to an eighth of a pixel off.
    static constexpr double kEdge = 2;
    // Rectangles smaller than this share of the picture hide too little to be worth checking.
    static constexpr double kSmallestShare = 1.0 / 100;
    static constexpr int kMostAreas = 24;

private:
    struct Area {
        Rect rect;
        int order;
    };
    void join();

    Rect seen_;
    bool onPixels_ = true;
    std::vector<Area> areas_;
};

}  // namespace platform
