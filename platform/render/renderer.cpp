#include "platform/render/renderer.h"

#include <algorithm>
#include <cstdint>

#include "platform/render/draw_order.h"
#include "platform/render/geometry.h"
#include "platform/runtime/stage.h"

namespace platform {

void Renderer::render(const Clip& root, Canvas& canvas) { drawPicture(root, canvas); }

void Renderer::render(const Clip& root, Canvas& canvas, const PictureDamage& damage, const std::vector<Rect>& regions) {
    if (regions.empty()) return;
    damage_ = &damage;
    regions_ = &regions;
    drawPicture(root, canvas);
    damage_ = nullptr;
    regions_ = nullptr;
}

namespace {

// Clips with this much drawing of their own (backgrounds, furniture) are drawn from a
// kept picture: what a symbol draws on a frame never changes.
constexpr int kCachedShapes = 3;

// Where a symbol's drawing on a frame may reach: its shapes' bounds, widened where the
// bounds are estimates (text) or strokes may stick out (mitred corners).
Rect drawingExtent(const Clip& clip, int& count) {
    Rect r;
    count = 0;
    clip.forEachShape([&](const Shape& s) {
        ++count;
        Rect b = s.bounds;
        if (s.kind == Shape::Kind::Text) {
            double reach = s.textStyle.size * 0.8 * double(s.text.size());
            b = {s.x - reach, s.y - s.textStyle.size * 1.5, 2 * reach, s.textStyle.size * 2.5};
        } else if (s.stroke) {
            double pad = s.lineWidth * 2;
            b = {b.x - pad, b.y - pad, b.w + 2 * pad, b.h + 2 * pad};
        }
        r = r.united(b);
    });
    return r;
}

bool axisAligned(const Matrix& m) { return m.b == 0 && m.c == 0; }

bool opaque(const Paint& paint) {
    if (!paint.gradient) return paint.color.a >= 1;
    return !paint.stops.empty() &&
           std::all_of(paint.stops.begin(), paint.stops.end(), [](const GradientStop& s) { return s.color.a >= 1; });
}

std::uint64_t drawingKey(const Clip& clip) {
    return std::uint64_t(reinterpret_cast<std::uintptr_t>(clip.symbol())) * 1000003u ^ std::uint64_t(clip.currentFrame());
}

}  // namespace

ClipTint Renderer::tintOf(const Clip& clip) const { return feedback_ ? feedback_->tintOf(clip) : ClipTint{}; }

void Renderer::drawPicture(const Clip& root, Canvas& canvas) {
    feedback_ = &root.stage().touchFeedback();
    const Matrix device = canvas.deviceMatrix();
    const std::optional<PixelSize> size = canvas.pixelSize();
    covering_ = size.has_value();
    if (covering_) {
        const Rect seen{0, 0, double(size->width), double(size->height)};
        cover_.begin(seen);
        order_ = 0;
        findCovers(root, device, seen, true);
        cover_.settle();
    }
    order_ = 0;
    drawClip(root, canvas, device, false, 0);
    feedback_ = nullptr;
}

void Renderer::findCovers(const Clip& clip, const std::optional<Matrix>& parent, std::optional<Rect> seen, bool plain) {
    if (!drawn(clip)) return;
    if (damage_ && !damage_->reaches(clip, *regions_)) return;
    const int order = order_++;
    if (const auto& mask = clip.mask()) {
        if (parent && seen && axisAligned(*parent))
            seen = seen->intersected(transformRect(*parent, {mask->x, mask->y, mask->w, mask->h}));
        else
            seen.reset();
    }
    // What a layer paints is blended with its opacity or blurred into a glow.
    plain = plain && clip.alpha() >= 1 && !clip.glow() && tintOf(clip).opacity >= 1;
    const std::optional<Matrix> world = parent ? composedTransform(*parent, clip.drawnMatrix()) : std::nullopt;
    if (plain && seen && world && axisAligned(*world)) {
        clip.forEachShape([&](const Shape& s) {
            if (s.kind == Shape::Kind::Rect && s.radius <= 0 && s.fill && opaque(*s.fill))
                cover_.add(transformRect(*world, {s.x, s.y, s.w, s.h}).intersected(*seen), order);
        });
    }
    forEachChildInDrawOrder(clip, [&](const Clip& child) { findCovers(child, world, seen, plain); });
}

void Renderer::drawClip(const Clip& clip, Canvas& canvas, const std::optional<Matrix>& parent, bool inGlow,
                        double darken) {
    if (!drawn(clip)) return;
    // Outside the regions repainted the picture is already right.
    if (damage_ && !damage_->reaches(clip, *regions_)) return;
    const int order = order_++;
    canvas.save();
    if (const auto& mask = clip.mask()) canvas.clipRect(mask->x, mask->y, mask->w, mask->h);
    canvas.transform(clip.drawnMatrix());
    const std::optional<Matrix> world = parent ? composedTransform(*parent, clip.drawnMatrix()) : std::nullopt;
    const auto& glow = clip.glow();
    const ClipTint tint = tintOf(clip);
    darken = std::max(darken, tint.darken);
    const double alpha = clip.alpha() * tint.opacity;
    bool layered = alpha < 1 || glow.has_value();
    if (layered) canvas.beginLayer();
    // A glow is blurred from everything its layer holds, hidden or not.
    inGlow = inGlow || glow.has_value();
    int shapes = 0;
    Rect extent = drawingExtent(clip, shapes);
    const bool hidden =
        covering_ && !inGlow && world && shapes > 0 && cover_.hides(order, transformRect(*world, extent));
    auto drawShapes = [&](Canvas& target) { clip.forEachShape([&](const Shape& s) { drawShape(s, target, darken); }); };
    if (hidden) {
        // Painted over by opaque drawing still to come, or beyond the canvas.
    } else if (shapes >= kCachedShapes && darken <= 0) {
        // A kept picture is of the drawing as authored; a darkened one lasts a moment only.
        canvas.drawCached(drawingKey(clip), extent.x, extent.y, extent.w, extent.h, drawShapes);
    } else {
        drawShapes(canvas);
    }
    if (const auto& field = clip.textField()) drawTextField(*field, canvas, darken);
    forEachChildInDrawOrder(clip, [&](const Clip& child) { drawClip(child, canvas, world, inGlow, darken); });
    if (layered) canvas.endLayer(alpha, glow ? &*glow : nullptr);
    canvas.restore();
}

namespace {

double paintAlpha(const Paint& paint) {
    if (!paint.gradient || paint.stops.empty()) return paint.color.a;
    double sum = 0;
    for (const GradientStop& s : paint.stops) sum += s.color.a;
    return sum / double(paint.stops.size());
}

// Black over what a paint covers, as much as `darken` of it where the paint is opaque.
Paint shade(const Paint& over, double darken) {
    Paint p;
    p.color = {0, 0, 0, darken * paintAlpha(over)};
    return p;
}

TextStyle shaded(TextStyle style, double darken) {
    style.color = {0, 0, 0, darken * style.color.a};
    return style;
}

}  // namespace

void Renderer::drawShape(const Shape& s, Canvas& canvas, double darken) {
    if (s.kind == Shape::Kind::Text) {
        canvas.text(s.text, s.x, s.y, s.textStyle);
        if (darken > 0) canvas.text(s.text, s.x, s.y, shaded(s.textStyle, darken));
        return;
    }
    canvas.beginPath();
    switch (s.kind) {
        case Shape::Kind::Rect:
            if (s.radius > 0)
                canvas.roundedRect(s.x, s.y, s.w, s.h, s.radius);
            else
                canvas.rect(s.x, s.y, s.w, s.h);
            break;
        case Shape::Kind::Ellipse: canvas.ellipse(s.x, s.y, s.w, s.h); break;
        case Shape::Kind::Path:
            for (const auto& c : s.path) {
                switch (c.op) {
                    case PathCommand::Op::Move: canvas.moveTo(c.x, c.y); break;
                    case PathCommand::Op::Line: canvas.lineTo(c.x, c.y); break;
                    case PathCommand::Op::Curve: canvas.curveTo(c.x1, c.y1, c.x2, c.y2, c.x, c.y); break;
                    case PathCommand::Op::Close: canvas.closePath(); break;
                }
            }
            break;
        case Shape::Kind::Text: break;
    }
    if (s.fill) canvas.fill(*s.fill);
    if (s.stroke) canvas.stroke(*s.stroke, s.lineWidth);
    // Each shape darkened as it is drawn, so what lies over it covers its shade too.
    if (darken > 0) {
        if (s.fill) canvas.fill(shade(*s.fill, darken));
        if (s.stroke) canvas.stroke(shade(*s.stroke, darken), s.lineWidth);
    }
}

void Renderer::drawTextField(const TextField& field, Canvas& canvas, double darken) {
    double x = field.style.align == TextAlign::Left     ? 0
               : field.style.align == TextAlign::Center ? field.width / 2
                                                         : field.width;
    double baseline = field.style.size;
    std::size_t start = 0;
    // Lines are separated by newlines; each sits one and a quarter sizes below the last.
    while (start <= field.text.size()) {
        std::size_t end = field.text.find('\n', start);
        std::string line = field.text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty()) {
            canvas.text(line, x, baseline, field.style);
            if (darken > 0) canvas.text(line, x, baseline, shaded(field.style, darken));
        }
        if (end == std::string::npos) break;
        start = end + 1;
        baseline += field.style.size * 1.25;
    }
}

}  // namespace platform
