#pragma once
// The drawing interface the renderer speaks. Cairo stands behind it on the desktop and
// headless; a Canvas 2D backend can stand behind it in a browser build.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct Color {
    double r = 0, g = 0, b = 0, a = 1;
    bool operator==(const Color&) const = default;
};

// A 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
};

struct GradientStop {
    double offset = 0;
    Color color;
    bool operator==(const GradientStop&) const = default;
};

// A solid colour, or a linear gradient from (x0, y0) to (x1, y1) in the current user space.
struct Paint {
    Color color;
    bool gradient = false;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    std::vector<GradientStop> stops;
    bool operator==(const Paint&) const = default;
};

enum class TextAlign { Left, Center, Right };

struct TextStyle {
    double size = 16;
    bool bold = false;
    TextAlign align = TextAlign::Left;
    Color color;
    bool operator==(const TextStyle&) const = default;
};

struct PixelSize {
    int width = 0, height = 0;
};

struct Glow {
    Color color;
    double alpha = 1;      // opacity of the glow
    double blurX = 6;      // blur radius in stage units
    double blurY = 6;
    double strength = 2;   // multiplies the glow's coverage, as a strength of 1 to 255 does
    bool inner = false;    // inner glow: inside the shapes' edges instead of around them
    bool operator==(const Glow&) const = default;
};

class Canvas {
public:
    virtual ~Canvas() = default;

    virtual void save() = 0;
    virtual void restore() = 0;
    virtual void transform(const Matrix& m) = 0;
    // Intersects the clip with a rectangle in the current user space.
    virtual void clipRect(double x, double y, double w, double h) = 0;

    // Paths, in the current user space.
    virtual void beginPath() = 0;
    virtual void moveTo(double x, double y) = 0;
    virtual void lineTo(double x, double y) = 0;
    virtual void curveTo(double x1, double y1, double x2, double y2, double x3, double y3) = 0;
    virtual void closePath() = 0;
    virtual void rect(double x, double y, double w, double h) = 0;
    virtual void roundedRect(double x, double y, double w, double h, double radius) = 0;
    virtual void ellipse(double cx, double cy, double rx, double ry) = 0;
    virtual void fill(const Paint& paint) = 0;
    virtual void stroke(const Paint& paint, double width) = 0;

    // Text with its baseline's start (Left), middle (Center) or end (Right) at (x, y).
    virtual void text(const std::string& utf8, double x, double y, const TextStyle& style) = 0;
    virtual double textWidth(const std::string& utf8, const TextStyle& style) = 0;

    // Layers: what is drawn between begin and end is composited at the end with an
    // opacity and optionally a glow around (outer) or inside (inner) what was drawn.
    virtual void beginLayer() = 0;
    virtual void endLayer(double alpha, const Glow* glow) = 0;

    // Draws what `draw` draws, within `bounds` of the current user space. A backend may
    // keep the picture under `key` and paint it again when the same key is drawn at the
    // same scale and sub-pixel position; callers use it only for drawing that never
    // changes under its key.
    virtual void drawCached(std::uint64_t key, double x, double y, double w, double h,
                            const std::function<void(Canvas&)>& draw) {
        (void)key, (void)x, (void)y, (void)w, (void)h;
        draw(*this);
    }
    // Ahead of time, while nothing else is drawn: keeps the picture drawCached would keep
    // for `key` under `deviceMatrix` (the whole transform from the drawing's user space to
    // this canvas's pixels), painting nothing. Pictures the canvas is showing are never
    // pushed out for it. A backend that keeps nothing keeps nothing ahead either.
    enum class Keeping { Kept, NoRoom, NotKept };
    virtual Keeping keepPicture(std::uint64_t key, const Matrix& deviceMatrix, double x, double y, double w, double h,
                                const std::function<void(Canvas&)>& draw) {
        (void)key, (void)deviceMatrix, (void)x, (void)y, (void)w, (void)h, (void)draw;
        return Keeping::NotKept;
    }
    // The transform from the current user space to the canvas's pixels, where the backend
    // tells it (keepPicture's matrices start from it).
    virtual Matrix deviceMatrix() const { return {}; }
    // How many pixels the canvas shows, where the backend tells it: drawing that lies
    // beyond them, or beneath opaque drawing over them, may be left out.
    virtual std::optional<PixelSize> pixelSize() const { return std::nullopt; }
    // A count of the kept pictures made and dropped, where the backend keeps one: the same
    // before and after a picture, that picture left what is kept as it was.
    virtual std::optional<std::uint64_t> keptPictureChanges() const { return std::nullopt; }
};

}  // namespace platform
