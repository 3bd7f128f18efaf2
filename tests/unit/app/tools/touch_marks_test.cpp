// The marks a video draws where the finger went: a ripple at each press that grows and is
// gone after kRippleMs, a drag's path held while the finger is down and gone kTrailFadeMs
// after it is lifted, nothing for a pointer that only hovers.
#include "app/tools/touch_marks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>

#include "platform/cairo/cairo_canvas.h"

namespace {

using app::TouchMarks;

constexpr platform::Color kWall{0.25, 0.45, 0.40, 1};

// Copying the four bytes avoids reading the byte buffer through a pointer of another type. The
// stride counts bytes and may exceed width times 4, so rows are stepped by it. Nothing checks x
// and y, so probes must lie on the canvas.
std::uint32_t pixelAt(const platform::CairoCanvas& canvas, int x, int y) {
    std::uint32_t p;
    std::memcpy(&p, canvas.pixels() + std::size_t(y) * canvas.stride() + std::size_t(x) * 4, 4);
    return p;
}

// The wall value is meaningful only once drawAt has filled it in; both checks compare pixels with
// it exactly, so even a faint mark counts.
struct Drawn {
    platform::CairoCanvas canvas{800, 480};
    bool drew = false;
    std::uint32_t wall = 0;
    bool markedAt(platform::Point p) const { return pixelAt(canvas, int(p.x), int(p.y)) != wall; }
    bool untouched() const {
        for (int y = 0; y < canvas.height(); ++y)
            for (int x = 0; x < canvas.width(); ++x)
                if (pixelAt(canvas, x, y) != wall) return false;
        return true;
    }
};

void drawAt(TouchMarks& marks, double atMs, Drawn& out) {
    out.canvas.clear(kWall);
    // Read back after the clear and before the marks are drawn, so the reference is the wall
    // colour as the canvas stores it, rounding included.
    out.wall = pixelAt(out.canvas, 0, 0);
    out.drew = marks.draw(out.canvas, atMs);
}

struct Case {
    const char* what;
    std::function<void(TouchMarks&)> gesture;
    double atMs;
    platform::Point probe;
    bool marked;
};

void tapAt400(TouchMarks& m) {
    m.press({400, 240}, 100);
    m.release({400, 240}, 100);
}
// The whole gesture is fed in before drawing, so a draw at 300 already knows of the release at 500
// and must still show the path as held.
void dragAcross(TouchMarks& m) {
    m.press({100, 100}, 0);
    m.move({300, 100}, 0);
    m.release({300, 100}, 500);
}
// Never released, and bent through (200, 300): (150, 200) is halfway down the first leg, while
// (200, 100) lies only on the straight line between the ends.
void holdAcross(TouchMarks& m) {
    m.press({100, 100}, 0);
    m.move({200, 300}, 50);
    m.move({300, 100}, 100);
}

// The probe at x 421 is 21 right of the tap at 400: unmarked at the press, marked 200 ms later,
// when x 440 is still clear.
const Case kCases[] = {
    {"a tap marks where the finger went down", tapAt400, 100, {400, 240}, true},
    {"a ripple starts small", tapAt400, 100, {421, 240}, false},
    {"and grows", tapAt400, 300, {421, 240}, true},
    {"a tap leaves no path", tapAt400, 300, {440, 240}, false},
    {"a drag shows its path while held", dragAcross, 300, {200, 100}, true},
    {"and after release, fading", dragAcross, 800, {200, 100}, true},
    {"a path follows each move", holdAcross, 5000, {150, 200}, true},
    {"not the straight line past them", holdAcross, 5000, {200, 100}, false},
    {"the finger held shows where it is", holdAcross, 5000, {300, 100}, true},
};

TEST(TouchMarksTest, DrawsWhereTheFingerWent) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        TouchMarks marks;
        c.gesture(marks);
        Drawn out;
        drawAt(marks, c.atMs, out);
        EXPECT_EQ(out.markedAt(c.probe), c.marked);
        EXPECT_TRUE(out.drew);
    }
}

struct Gone {
    const char* what;
    std::function<void(TouchMarks&)> gesture;
    double atMs;
};

// The times fall exactly on the end of each span, so a mark must be gone at that moment, not just
// after it.
const Gone kGone[] = {
    {"a ripple ends", tapAt400, 100 + TouchMarks::kRippleMs},
    {"a path fades after release", dragAcross, 500 + TouchMarks::kTrailFadeMs},
    {"a hovering pointer marks nothing", [](TouchMarks& m) { m.move({300, 300}, 0); }, 0},
    {"nor a release with no press", [](TouchMarks& m) { m.release({300, 300}, 0); }, 0},
};

TEST(TouchMarksTest, FadedMarksAreGoneAndForgotten) {
    for (const Gone& c : kGone) {
        SCOPED_TRACE(c.what);
        TouchMarks marks;
        c.gesture(marks);
        Drawn out;
        drawAt(marks, c.atMs, out);
        EXPECT_TRUE(out.untouched());
        EXPECT_FALSE(out.drew);
        // Checked after the draw because empty() takes no time: only the draw tells the marks how
        // late it is.
        EXPECT_TRUE(marks.empty());
    }
}

TEST(TouchMarksTest, AFingerHeldDownIsKeptHoweverLong) {
    TouchMarks marks;
    marks.press({100, 100}, 0);
    Drawn out;
    drawAt(marks, 60000, out);
    EXPECT_FALSE(marks.empty());
    marks.move({300, 100}, 60000);
    drawAt(marks, 60000, out);
    // Halfway between press and move, so it is marked only if the press point outlived the earlier
    // draw.
    EXPECT_TRUE(out.markedAt({200, 100}));
}

}  // namespace
