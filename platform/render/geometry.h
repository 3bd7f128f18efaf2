#pragma once
#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/render/canvas.h"

namespace platform {

struct Point {
    double x = 0, y = 0;
};

struct Rect {
    double x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    double right() const { return x + w; }
    double bottom() const { return y + h; }
    bool contains(Point p) const { return p.x >= x && p.x <= right() && p.y >= y && p.y <= bottom(); }
    bool intersects(const Rect& o) const {
        return !empty() && !o.empty() && x <= o.right() && o.x <= right() && y <= o.bottom() && o.y <= bottom();
    }
    Rect united(const Rect& o) const {
        if (empty()) return o;
        if (o.empty()) return *this;
        double l = std::min(x, o.x), t = std::min(y, o.y);
        return {l, t, std::max(right(), o.right()) - l, std::max(bottom(), o.bottom()) - t};
    }
    Rect intersected(const Rect& o) const {
        double l = std::max(x, o.x), t = std::max(y, o.y);
        double r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
        if (r <= l || b <= t) return {};
        return {l, t, r - l, b - t};
    }
    bool operator==(const Rect&) const = default;
};

inline Matrix multiply(const Matrix& outer, const Matrix& inner) {
    // Applies inner first, then outer.
    return {outer.a * inner.a + outer.c * inner.b,
            outer.b * inner.a + outer.d * inner.b,
            outer.a * inner.c + outer.c * inner.d,
            outer.b * inner.c + outer.d * inner.d,
            outer.a * inner.tx + outer.c * inner.ty + outer.tx,
            outer.b * inner.tx + outer.d * inner.ty + outer.ty};
}

// What every canvas asks of a transform before drawing through it: finite numbers, and a
// determinant clear of zero (a plane squashed to a line draws nothing and has no inverse).
constexpr double kMinDeterminant = 1e-12;
inline bool isFinite(const Matrix& m) {
    return std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d) &&
           std::isfinite(m.tx) && std::isfinite(m.ty);
}
inline bool isInvertible(const Matrix& m) { return std::abs(m.a * m.d - m.b * m.c) > kMinDeterminant; }

// `current` with `m` applied inside it, when a canvas can draw through the result; nothing
// when it cannot, and the canvas then draws nothing until the transform is restored.
inline std::optional<Matrix> composedTransform(const Matrix& current, const Matrix& m) {
    if (!isFinite(m)) return std::nullopt;
    const Matrix product = multiply(current, m);
    if (!isInvertible(product)) return std::nullopt;
    return product;
}

inline Point apply(const Matrix& m, Point p) {
    return {m.a * p.x + m.c * p.y + m.tx, m.b * p.x + m.d * p.y + m.ty};
}

inline Matrix inverse(const Matrix& m) {
    double det = m.a * m.d - m.b * m.c;
    if (std::abs(det) < 1e-12) return {0, 0, 0, 0, 0, 0};
    double ia = m.d / det, ib = -m.b / det, ic = -m.c / det, id = m.a / det;
    return {ia, ib, ic, id, -(ia * m.tx + ic * m.ty), -(ib * m.tx + id * m.ty)};
}

inline Rect transformRect(const Matrix& m, const Rect& r) {
    if (r.empty()) return {};
    Point corners[4] = {apply(m, {r.x, r.y}), apply(m, {r.right(), r.y}),
                        apply(m, {r.x, r.bottom()}), apply(m, {r.right(), r.bottom()})};
    double l = corners[0].x, t = corners[0].y, rr = l, b = t;
    for (const auto& c : corners) {
        l = std::min(l, c.x);
        t = std::min(t, c.y);
        rr = std::max(rr, c.x);
        b = std::max(b, c.y);
    }
    return {l, t, rr - l, b - t};
}

// Position, scale (percent-free factors), rotation in degrees, as authored.
inline Matrix composeTransform(double x, double y, double scaleX, double scaleY, double rotationDeg) {
    double r = rotationDeg * M_PI / 180.0;
    double cs = std::cos(r), sn = std::sin(r);
    return {cs * scaleX, sn * scaleX, -sn * scaleY, cs * scaleY, x, y};
}

}  // namespace platform
