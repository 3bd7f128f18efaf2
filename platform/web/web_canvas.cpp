#include "platform/web/web_canvas.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>

#include "platform/render/geometry.h"
#include "platform/render/glow_blur.h"
#include "platform/runtime/stage.h"

// platform/web/canvas2d.js carries these out.
extern "C" {
int escape_canvas_attach(const char* selector);
void escape_canvas_detach(int handle);
int escape_canvas_needs_redraw(int handle);
int escape_canvas_take_restored(int handle);
void escape_canvas_run(int handle, const double* commands, int count);
double escape_canvas_text_width(const char* utf8, int length, double size, int bold);
}

namespace platform {
namespace {

// The glow is computed here, on the pixels the page reads back from a layer, with the
// Cairo canvas's own blur, so both draw the same glow.
GlowBlur& glowBlur() {
    static GlowBlur blur;
    return blur;
}

std::vector<unsigned char>& glowPixels() {
    static std::vector<unsigned char> pixels;
    return pixels;
}

// The command codes of the packed frame; platform/web/canvas2d.js reads the same table.
enum Op : int {
    kFrame = 1,         // width height: size the backing store, reset, clear to black
    kSave = 2,
    kRestore = 3,
    kSetTransform = 4,  // a b c d e f: the whole user-to-device matrix
    kClip = 5,          // x y w h
    kBeginPath = 6,
    kMoveTo = 7,        // x y
    kLineTo = 8,        // x y
    kCurveTo = 9,       // x1 y1 x2 y2 x3 y3
    kClosePath = 10,
    kRect = 11,         // x y w h
    kRoundedRect = 12,  // x y w h r (r already limited to half the shorter side)
    kEllipse = 13,      // cx cy rx ry
    kFill = 14,         // paint
    kStroke = 15,       // width paint
    kText = 16,         // x y size bold align r g b a byteLength, then the UTF-8 bytes, NUL-padded to whole doubles
    kLayerBegin = 17,   // depth box(x0 y0 x1 y1) clipCount (matrix x y w h)* matrix
    kLayerEnd = 18,     // depth paint alpha drawn(x0 y0 x1 y1) area(x0 y0 x1 y1) keepId glow [r g b opacity rx ry strength inner]
    kPictureBegin = 19, // id width height
    kPictureEnd = 20,
    kPictureDraw = 21,  // id x y
    kPictureDrop = 22,  // id
    kPictureDrawAlpha = 23,  // id x y alpha: a kept glowing layer
    kFrameRegions = 24, // count (x0 y0 x1 y1)*: as kFrame at the same size, but clears and draws only there
    kPoolResize = 25,   // slot width height: a pooled canvas (a layer depth, or kGlowSlot) resized
};
constexpr int kGlowSlot = -1;  // the pool's scratch canvas for a glow's pixels
// Where kLayerBegin's box lies among its operands: filled in once the layer ends.
constexpr std::size_t kLayerBoxAt = 2;
// A paint is: 0 r g b a, or 1 x0 y0 x1 y1 stopCount (offset r g b a)*; channels 0..255, alpha 0..1.

constexpr double kMiterReach = 10.0;
constexpr int kPictureMargin = 2;
// The window's rule (CairoCanvas::cacheBudgetPixels): three canvases' worth, never less than
// six screens at the stage's size; here it holds the layers' canvases too.
constexpr std::size_t kBudgetCanvases = 3;
constexpr std::size_t kBudgetStageScreens = 6;
// How often pooled canvases give back what the last frames did not need.
constexpr std::uint64_t kPoolTrimFrames = 120;

double unit(double v) { return v > 0 ? (v < 1 ? v : 1) : 0; }
bool finite(double v) { return std::isfinite(v); }

int glowRadius(double blur, double scale) {
    const double reach = blur * scale;
    return finite(reach) ? static_cast<int>(std::lround(std::clamp(reach, 0.0, 1000.0))) : 0;
}

}  // namespace

void WebCanvas::DeviceBox::add(double x, double y) {
    if (empty) {
        *this = {x, y, x, y, false};
        return;
    }
    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
}

void WebCanvas::DeviceBox::add(const DeviceBox& other) {
    if (other.empty) return;
    add(other.x0, other.y0);
    add(other.x1, other.y1);
}

std::size_t WebCanvas::CacheKeyHash::operator()(const CacheKey& k) const {
    std::size_t h = std::hash<std::uint64_t>()(k.key);
    auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    mix(std::hash<double>()(k.scaleX));
    mix(std::hash<double>()(k.scaleY));
    mix(static_cast<std::size_t>(k.fractionX * 8 + k.fractionY));
    return h;
}

WebCanvas::WebCanvas(const std::string& selector)
    : selector_(selector), handle_(escape_canvas_attach(selector.c_str())) {
    commands_.reserve(1 << 16);
}

WebCanvas::~WebCanvas() {
    if (handle_ >= 0) escape_canvas_detach(handle_);
}

void WebCanvas::beginFrame(int backingWidth, int backingHeight, const std::vector<PixelRect>& changed) {
    if (!commands_.empty()) endFrame();
    // A canvas the page adds after the module started is found at its first frame.
    if (handle_ < 0) handle_ = escape_canvas_attach(selector_.c_str());
    backingWidth = std::max(backingWidth, 1), backingHeight = std::max(backingHeight, 1);
    const bool resized = backingWidth != backingWidth_ || backingHeight != backingHeight_;
    // A 2D context the browser lost and gave back comes back blank, its pictures and layers
    // gone with it: the page has dropped them, and this frame draws everything again.
    const bool restored = handle_ >= 0 && escape_canvas_take_restored(handle_) != 0;
    if (restored) forgetPageCanvases();
    if (resized) {
        // Pictures drawn at the old scale would never match again.
        dropPictures();
        backingWidth_ = backingWidth, backingHeight_ = backingHeight;
        budgetPixels_ = std::max(kBudgetCanvases * std::size_t(backingWidth) * std::size_t(backingHeight),
                                 kBudgetStageScreens * std::size_t(Stage::kWidth) * std::size_t(Stage::kHeight));
    }
    frameMatrix_ = {double(backingWidth_) / Stage::kWidth, 0, 0, double(backingHeight_) / Stage::kHeight, 0, 0};
    state_.stack.clear();
    state_.clips.clear();
    state_.matrix = frameMatrix_;
    state_.invisible = false;
    state_.openLayers = 0;
    state_.width = backingWidth_, state_.height = backingHeight_;
    pathOpen_ = false;
    path_ = {};
    if (resized || restored || changed.empty()) {
        emit(kFrame), emit(backingWidth_), emit(backingHeight_);
    } else {
        emit(kFrameRegions), emit(double(changed.size()));
        for (const PixelRect& r : changed) emit(r.x0), emit(r.y0), emit(r.x1), emit(r.y1);
    }
    emit(kSetTransform), emitMatrix(frameMatrix_);
}

void WebCanvas::endFrame() {
    unwindTarget();
    ++frameNumber_;
    if (frameNumber_ % kPoolTrimFrames == 0) trimPool();
    if (handle_ >= 0 && !commands_.empty()) {
        escape_canvas_run(handle_, commands_.data(), static_cast<int>(commands_.size()));
    } else if (handle_ < 0) {
        // Nothing was drawn, so no picture or layer was made either.
        forgetPageCanvases();
    }
    commands_.clear();
}

bool WebCanvas::attached() const { return handle_ >= 0 && escape_canvas_needs_redraw(handle_) == 0; }

void WebCanvas::forgetPageCanvases() {
    cache_.clear();
    cacheIndex_.clear();
    cachedPixels_ = 0;
    keptGlows_.clear();
    keptPixels_ = 0;
    ++pictureEvents_;
    layerPool_.clear();
    glowScratch_ = {};
    poolPixels_ = 0;
}

WebCanvas::PooledCanvas& WebCanvas::poolSlot(int slot) {
    if (slot == kGlowSlot) return glowScratch_;
    if (layerPool_.size() <= std::size_t(slot)) layerPool_.resize(std::size_t(slot) + 1);
    return layerPool_[std::size_t(slot)];
}

// As platform/web/canvas2d.js sizes a pooled canvas: grown on each axis to what is asked, never shrunk
// here. What it holds counts against the budget before any kept picture.
void WebCanvas::usePooled(int slot, int width, int height) {
    PooledCanvas& pooled = poolSlot(slot);
    pooled.neededWidth = std::max(pooled.neededWidth, width);
    pooled.neededHeight = std::max(pooled.neededHeight, height);
    if (width <= pooled.width && height <= pooled.height) return;
    poolPixels_ -= pooled.pixels();
    pooled.width = std::max(pooled.width, width), pooled.height = std::max(pooled.height, height);
    poolPixels_ += pooled.pixels();
    evictPictures();
}

// A pooled canvas larger than any use of it lately is cut down to that: one full-screen fade
// does not hold a screen's worth of memory for the rest of the session.
void WebCanvas::trimPool() {
    auto trim = [this](int slot, PooledCanvas& pooled) {
        if (pooled.width > pooled.neededWidth || pooled.height > pooled.neededHeight) {
            poolPixels_ -= pooled.pixels();
            pooled.width = pooled.neededWidth, pooled.height = pooled.neededHeight;
            poolPixels_ += pooled.pixels();
            emit(kPoolResize), emit(slot), emit(pooled.width), emit(pooled.height);
        }
        pooled.neededWidth = pooled.neededHeight = 0;
    };
    for (std::size_t depth = 0; depth < layerPool_.size(); ++depth) trim(int(depth), layerPool_[depth]);
    trim(kGlowSlot, glowScratch_);
}

std::size_t WebCanvas::heldPixels() const { return cachedPixels_ + keptPixels_ + poolPixels_; }

void WebCanvas::unwindTarget() {
    while (!state_.stack.empty()) {
        if (!state_.stack.back().layer) {
            restore();
            continue;
        }
        // An unfinished layer is dropped, as the Cairo canvas drops an unfinished group.
        const StackEntry layer = state_.stack.back();
        state_.stack.pop_back();
        --state_.openLayers;
        state_.matrix = layer.matrix;
        state_.invisible = layer.invisible;
        state_.clips.resize(layer.clips);
        if (layer.grouped) emitLayerEnd(layer, 0, nullptr);
    }
}

void WebCanvas::emitMatrix(const Matrix& m) {
    emit(m.a), emit(m.b), emit(m.c), emit(m.d), emit(m.tx), emit(m.ty);
}

void WebCanvas::emitColor(const Color& c) {
    emit(std::round(unit(c.r) * 255)), emit(std::round(unit(c.g) * 255)), emit(std::round(unit(c.b) * 255));
    emit(unit(c.a));
}

void WebCanvas::emitPaint(const Paint& paint) {
    if (!paint.gradient) {
        emit(0), emitColor(paint.color);
        return;
    }
    emit(1), emit(paint.x0), emit(paint.y0), emit(paint.x1), emit(paint.y1);
    emit(static_cast<double>(paint.stops.size()));
    for (const GradientStop& stop : paint.stops) emit(unit(stop.offset)), emitColor(stop.color);
}

void WebCanvas::save() {
    state_.stack.push_back({.layer = false,
                            .grouped = false,
                            .invisible = state_.invisible,
                            .matrix = state_.matrix,
                            .clips = state_.clips.size(),
                            .drawn = {}});
    emit(kSave);
}

void WebCanvas::restore() {
    if (state_.stack.empty() || state_.stack.back().layer) return;
    const StackEntry& top = state_.stack.back();
    state_.invisible = top.invisible;
    state_.matrix = top.matrix;
    state_.clips.resize(top.clips);
    state_.stack.pop_back();
    emit(kRestore);
}

void WebCanvas::transform(const Matrix& m) {
    if (state_.invisible) return;
    const std::optional<Matrix> product = composedTransform(state_.matrix, m);
    if (!product) {
        state_.invisible = true;
        return;
    }
    state_.matrix = *product;
    emit(kSetTransform), emitMatrix(*product);
}

void WebCanvas::clipRect(double x, double y, double w, double h) {
    if (state_.invisible || !finite(x) || !finite(y) || !finite(w) || !finite(h)) return;
    state_.clips.push_back({state_.matrix, x, y, w, h});
    emit(kClip), emit(x), emit(y), emit(w), emit(h);
}

void WebCanvas::notePoint(double x, double y) {
    pathOpen_ = true;
    if (state_.openLayers == 0) return;
    const Matrix& m = state_.matrix;
    path_.add(m.a * x + m.c * y + m.tx, m.b * x + m.d * y + m.ty);
}

void WebCanvas::beginPath() {
    pathOpen_ = false;
    path_ = {};
    emit(kBeginPath);
}

void WebCanvas::moveTo(double x, double y) {
    if (!drawing() || !finite(x) || !finite(y)) return;
    notePoint(x, y);
    emit(kMoveTo), emit(x), emit(y);
}

void WebCanvas::lineTo(double x, double y) {
    if (!drawing() || !finite(x) || !finite(y)) return;
    notePoint(x, y);
    emit(kLineTo), emit(x), emit(y);
}

void WebCanvas::curveTo(double x1, double y1, double x2, double y2, double x3, double y3) {
    if (!drawing() || !finite(x1) || !finite(y1) || !finite(x2) || !finite(y2) || !finite(x3) || !finite(y3)) return;
    // A curve lies within its control points' hull.
    notePoint(x1, y1), notePoint(x2, y2), notePoint(x3, y3);
    emit(kCurveTo), emit(x1), emit(y1), emit(x2), emit(y2), emit(x3), emit(y3);
}

void WebCanvas::closePath() {
    if (drawing() && pathOpen_) emit(kClosePath);
}

void WebCanvas::rect(double x, double y, double w, double h) {
    if (!drawing() || !finite(x) || !finite(y) || !finite(w) || !finite(h)) return;
    notePoint(x, y), notePoint(x + w, y), notePoint(x, y + h), notePoint(x + w, y + h);
    emit(kRect), emit(x), emit(y), emit(w), emit(h);
}

void WebCanvas::roundedRect(double x, double y, double w, double h, double radius) {
    if (!drawing() || !finite(x) || !finite(y) || !finite(w) || !finite(h)) return;
    if (w < 0) x += w, w = -w;
    if (h < 0) y += h, h = -h;
    const double r = std::min(finite(radius) ? std::max(radius, 0.0) : 0.0, std::min(w, h) / 2);
    notePoint(x, y), notePoint(x + w, y), notePoint(x, y + h), notePoint(x + w, y + h);
    if (r <= 0) {
        emit(kRect), emit(x), emit(y), emit(w), emit(h);
        return;
    }
    emit(kRoundedRect), emit(x), emit(y), emit(w), emit(h), emit(r);
}

void WebCanvas::ellipse(double cx, double cy, double rx, double ry) {
    if (!drawing() || !finite(cx) || !finite(cy) || !finite(rx) || !finite(ry)) return;
    if (rx <= 0 || ry <= 0) return;
    notePoint(cx - rx, cy - ry), notePoint(cx + rx, cy - ry), notePoint(cx - rx, cy + ry), notePoint(cx + rx, cy + ry);
    emit(kEllipse), emit(cx), emit(cy), emit(rx), emit(ry);
}

void WebCanvas::addDrawn(const DeviceBox& box) {
    for (auto it = state_.stack.rbegin(); it != state_.stack.rend(); ++it) {
        if (it->layer) {
            it->drawn.add(box);
            return;
        }
    }
}

void WebCanvas::noteDrawn(double ux0, double uy0, double ux1, double uy1, double userPad) {
    if (state_.openLayers == 0) return;
    ux0 -= userPad, uy0 -= userPad, ux1 += userPad, uy1 += userPad;
    const Matrix& m = state_.matrix;
    const std::array<std::array<double, 2>, 4> corners = {{{ux0, uy0}, {ux1, uy0}, {ux0, uy1}, {ux1, uy1}}};
    DeviceBox box;
    for (const auto& corner : corners) {
        const double x = corner[0], y = corner[1];
        box.add(m.a * x + m.c * y + m.tx, m.b * x + m.d * y + m.ty);
    }
    // Anti-aliasing reaches one pixel past the geometry.
    box.x0 -= 1, box.y0 -= 1, box.x1 += 1, box.y1 += 1;
    addDrawn(box);
}

void WebCanvas::fill(const Paint& paint) {
    if (!drawing() || !pathOpen_) return;
    if (state_.openLayers > 0 && !path_.empty) {
        DeviceBox box = path_;
        box.x0 -= 1, box.y0 -= 1, box.x1 += 1, box.y1 += 1;
        addDrawn(box);
    }
    emit(kFill), emitPaint(paint);
}

void WebCanvas::stroke(const Paint& paint, double width) {
    if (!drawing() || !pathOpen_ || !finite(width) || width <= 0) return;
    if (state_.openLayers > 0 && !path_.empty) {
        // Joins can reach out by the miter limit; the pad is a user-space length.
        const Matrix& m = state_.matrix;
        const double pad = width / 2 * kMiterReach;
        const double padX = pad * (std::abs(m.a) + std::abs(m.c)) + 1, padY = pad * (std::abs(m.b) + std::abs(m.d)) + 1;
        addDrawn({path_.x0 - padX, path_.y0 - padY, path_.x1 + padX, path_.y1 + padY, false});
    }
    emit(kStroke), emit(width), emitPaint(paint);
}

void WebCanvas::text(const std::string& utf8, double x, double y, const TextStyle& style) {
    if (!drawing() || !finite(x) || !finite(y) || !finite(style.size) || style.size <= 0 || utf8.empty()) return;
    if (state_.openLayers > 0) {
        // DejaVu's ink stays within its ascent and descent and a little past the advance.
        const double width = textWidth(utf8, style), size = style.size;
        const double left = style.align == TextAlign::Center ? x - width / 2
                            : style.align == TextAlign::Right ? x - width
                                                              : x;
        noteDrawn(left - size * 0.25, y - size * 1.2, left + width + size * 0.25, y + size * 0.4, 1);
    }
    const double align = style.align == TextAlign::Center ? 1 : style.align == TextAlign::Right ? 2 : 0;
    emit(kText), emit(x), emit(y), emit(style.size), emit(style.bold ? 1 : 0), emit(align);
    emitColor(style.color);
    // The bytes travel inside the commands, so a layer's commands say everything it drew.
    emit(static_cast<double>(utf8.size()));
    const std::size_t at = commands_.size();
    commands_.resize(at + utf8.size() / sizeof(double) + 1, 0.0);
    std::memcpy(commands_.data() + at, utf8.data(), utf8.size());
}

double WebCanvas::textWidth(const std::string& utf8, const TextStyle& style) {
    if (!finite(style.size) || style.size <= 0 || utf8.empty()) return 0;
    return escape_canvas_text_width(utf8.data(), static_cast<int>(utf8.size()), style.size, style.bold ? 1 : 0);
}

void WebCanvas::beginLayer() {
    const bool grouped = !state_.invisible;
    state_.stack.push_back({.layer = true,
                            .grouped = grouped,
                            .invisible = state_.invisible,
                            .matrix = state_.matrix,
                            .clips = state_.clips.size(),
                            .drawn = {}});
    ++state_.openLayers;
    if (!grouped) return;
    state_.stack.back().commandsStart = commands_.size();
    state_.stack.back().pictureEvents = pictureEvents_;
    // The layer's canvas starts with the clip and transform in force, as a Cairo group does.
    // It covers what the layer draws, which is known at its end: the box is filled in then.
    emit(kLayerBegin), emit(groupedLayers_++), emit(0), emit(0), emit(0), emit(0);
    emit(static_cast<double>(state_.clips.size()));
    for (const ClipEntry& clip : state_.clips) emitMatrix(clip.matrix), emit(clip.x), emit(clip.y), emit(clip.w), emit(clip.h);
    emitMatrix(state_.matrix);
}

WebCanvas::IntBox WebCanvas::pixelsCovering(const DeviceBox& box) {
    if (box.empty) return {};
    auto clampToInt = [](double v) { return static_cast<int>(std::clamp(v, -1e6, 1e6)); };
    return {clampToInt(std::floor(box.x0)), clampToInt(std::floor(box.y0)), clampToInt(std::ceil(box.x1)),
            clampToInt(std::ceil(box.y1))};
}

WebCanvas::IntBox WebCanvas::intersect(const IntBox& a, const IntBox& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

void WebCanvas::emitLayerEnd(const StackEntry& layer, double alpha, const Glow* glow) {
    const int depth = --groupedLayers_;
    const IntBox target{0, 0, state_.width, state_.height};
    const IntBox drawn = intersect(pixelsCovering(layer.drawn), target);
    IntBox area = drawn;
    const GlowEntry* effect = nullptr;
    GlowEntry entry{};
    alpha = unit(alpha);
    const bool paint = alpha > 0 && !layer.drawn.empty && !drawn.empty();
    if (paint && glow) {
        const double opacity = unit(glow->alpha) * unit(glow->color.a);
        const double strength = finite(glow->strength) ? std::min(glow->strength, 1e6) : 0;
        if (opacity > 0 && strength > 0) {
            // Radii are device pixels at the stage's scale. An outer glow reaches out by them.
            // An inner one stays inside what was drawn, but the blur of its inverted mask
            // must see empty pixels around the layer's content, which the browser's filter
            // sees only within the image it is given: the margin is handed over for both.
            const int radiusX = glowRadius(glow->blurX, frameMatrix_.a);
            const int radiusY = glowRadius(glow->blurY, frameMatrix_.d);
            area = intersect({drawn.x0 - radiusX, drawn.y0 - radiusY, drawn.x1 + radiusX, drawn.y1 + radiusY}, target);
            entry = {glow->color, opacity, double(radiusX), double(radiusY), strength, glow->inner};
            effect = &entry;
        }
    }
    int keepId = 0;
    if (effect && paint && layer.pictureEvents == pictureEvents_) {
        // A glow costs a read-back and a blur; the same layer drawing with the same glow is
        // painted from what it gave last time, whatever the opacity it is painted with.
        glowKey_.assign(commands_.begin() + std::ptrdiff_t(layer.commandsStart), commands_.end());
        const double tail[] = {effect->color.r, effect->color.g, effect->color.b, effect->opacity,  effect->radiusX,
                               effect->radiusY, effect->strength, effect->inner ? 1.0 : 0.0,    double(area.x0),
                               double(area.y0), double(area.x1), double(area.y1)};
        glowKey_.insert(glowKey_.end(), std::begin(tail), std::end(tail));
        const std::size_t bytes = glowKey_.size() * sizeof(double);
        for (KeptGlow& kept : keptGlows_) {
            if (kept.commands.size() == glowKey_.size() && std::memcmp(kept.commands.data(), glowKey_.data(), bytes) == 0) {
                kept.lastUsed = frameNumber_;
                commands_.resize(layer.commandsStart);
                emit(kPictureDrawAlpha), emit(kept.id), emit(area.x0), emit(area.y0), emit(alpha);
                addDrawn({double(area.x0), double(area.y0), double(area.x1), double(area.y1), false});
                return;
            }
        }
        keepId = nextPictureId_++;
        const std::size_t pixels = std::size_t(area.x1 - area.x0) * std::size_t(area.y1 - area.y0);
        while (!keptGlows_.empty() && (keptGlows_.size() >= kKeptGlows || keptPixels_ + pixels > budgetPixels_ / 2)) {
            auto oldest = std::min_element(keptGlows_.begin(), keptGlows_.end(),
                                           [](const KeptGlow& a, const KeptGlow& b) { return a.lastUsed < b.lastUsed; });
            emit(kPictureDrop), emit(oldest->id);
            keptPixels_ -= oldest->pixels;
            keptGlows_.erase(oldest);
        }
        keptGlows_.push_back({glowKey_, keepId, pixels, frameNumber_});
        keptPixels_ += pixels;
        // An enclosing layer cannot be replayed now: its commands make and drop pictures.
        ++pictureEvents_;
    }
    if (paint) {
        // The layer's canvas is the size of what it holds, glow included.
        double* box = commands_.data() + layer.commandsStart + kLayerBoxAt;
        box[0] = area.x0, box[1] = area.y0, box[2] = area.x1, box[3] = area.y1;
        usePooled(depth, area.x1 - area.x0, area.y1 - area.y0);
        if (effect) usePooled(kGlowSlot, area.x1 - area.x0, area.y1 - area.y0);
    }
    emit(kLayerEnd), emit(depth), emit(paint ? 1 : 0), emit(alpha);
    emit(drawn.x0), emit(drawn.y0), emit(drawn.x1), emit(drawn.y1);
    emit(area.x0), emit(area.y0), emit(area.x1), emit(area.y1);
    emit(keepId);
    if (!effect) {
        emit(0);
    } else {
        emit(1);
        const Color& c = effect->color;
        emit(std::round(unit(c.r) * 255)), emit(std::round(unit(c.g) * 255)), emit(std::round(unit(c.b) * 255));
        emit(effect->opacity), emit(effect->radiusX), emit(effect->radiusY), emit(effect->strength);
        emit(effect->inner ? 1 : 0);
    }
    if (paint) addDrawn({double(area.x0), double(area.y0), double(area.x1), double(area.y1), false});
}

void WebCanvas::endLayer(double alpha, const Glow* glow) {
    // Saves left open inside the layer end with it.
    while (!state_.stack.empty() && !state_.stack.back().layer) restore();
    if (state_.stack.empty()) return;
    const StackEntry layer = state_.stack.back();
    state_.stack.pop_back();
    --state_.openLayers;
    state_.invisible = layer.invisible;
    state_.matrix = layer.matrix;
    state_.clips.resize(layer.clips);
    if (layer.grouped) emitLayerEnd(layer, alpha, glow);
}

std::optional<WebCanvas::PictureSpot> WebCanvas::spotOf(std::uint64_t key, const Matrix& m, double x, double y,
                                                        double w, double h) {
    const bool axisAligned = m.b == 0 && m.c == 0 && m.a > 0 && m.d > 0;
    if (!axisAligned || !finite(m.tx) || !finite(m.ty) || !finite(x) || !finite(y) || !(w > 0) || !(h > 0) ||
        !finite(w) || !finite(h))
        return std::nullopt;
    // The picture is drawn at the same scale and sub-pixel offset it is painted at, so it
    // matches drawing in place; a margin keeps anti-aliased edges whole.
    const double left = m.tx + m.a * x, top = m.ty + m.d * y;
    const int eighthX = static_cast<int>(std::round((left - std::floor(left)) * 8));
    const int eighthY = static_cast<int>(std::round((top - std::floor(top)) * 8));
    const double deviceW = w * m.a, deviceH = h * m.d;
    return PictureSpot{{key, m.a, m.d, eighthX, eighthY},
                       std::floor(left) - kPictureMargin,
                       std::floor(top) - kPictureMargin,
                       int(std::ceil(deviceW + eighthX / 8.0)) + 2 * kPictureMargin,
                       int(std::ceil(deviceH + eighthY / 8.0)) + 2 * kPictureMargin};
}

std::list<WebCanvas::CachedPicture>::iterator WebCanvas::makePicture(const PictureSpot& spot, const Matrix& m,
                                                                     double x, double y,
                                                                     const std::function<void(Canvas&)>& draw) {
    const double fractionX = spot.key.fractionX / 8.0, fractionY = spot.key.fractionY / 8.0;
    const int id = nextPictureId_++;
    emit(kPictureBegin), emit(id), emit(spot.width), emit(spot.height);
    ++pictureEvents_;
    TargetState outer = std::move(state_);
    const bool outerPathOpen = pathOpen_;
    const DeviceBox outerPath = path_;
    state_ = TargetState{};
    state_.matrix = {m.a, 0, 0, m.d, kPictureMargin + fractionX - m.a * x, kPictureMargin + fractionY - m.d * y};
    state_.width = spot.width, state_.height = spot.height;
    pathOpen_ = false, path_ = {};
    emit(kSetTransform), emitMatrix(state_.matrix);
    draw(*this);
    unwindTarget();
    emit(kPictureEnd);
    state_ = std::move(outer);
    pathOpen_ = outerPathOpen, path_ = outerPath;

    cachedPixels_ += std::size_t(spot.width) * std::size_t(spot.height);
    cache_.push_front({spot.key, id, spot.width, spot.height, frameNumber_});
    cacheIndex_[spot.key] = cache_.begin();
    return cache_.begin();
}

void WebCanvas::drawCached(std::uint64_t key, double x, double y, double w, double h,
                           const std::function<void(Canvas&)>& draw) {
    const Matrix m = state_.matrix;  // a copy: the picture's own state replaces state_
    const std::optional<PictureSpot> spot = drawing() ? spotOf(key, m, x, y, w, h) : std::nullopt;
    if (!spot) {
        draw(*this);
        return;
    }
    auto found = cacheIndex_.find(spot->key);
    if (found == cacheIndex_.end()) {
        // A picture larger than the screen (a wall strip reaching past it) would hold mostly
        // pixels never shown, and push out what is: drawn in place, only where the frame
        // repaints.
        if (!keepable(*spot)) {
            draw(*this);
            return;
        }
        makePicture(*spot, m, x, y, draw);
        evictPictures();
        found = cacheIndex_.find(spot->key);
    } else if (found->second != cache_.begin()) {
        cache_.splice(cache_.begin(), cache_, found->second);
    }
    found->second->lastFrame = frameNumber_;
    if (state_.openLayers > 0) noteDrawn(x, y, x + w, y + h, kPictureMargin);
    emit(kPictureDraw), emit(found->second->id), emit(spot->pixelX), emit(spot->pixelY);
}

Canvas::Keeping WebCanvas::keepPicture(std::uint64_t key, const Matrix& deviceMatrix, double x, double y, double w,
                                       double h, const std::function<void(Canvas&)>& draw) {
    // Only between frames, once a frame has sized the canvas: the picture's commands run at once.
    if (!commands_.empty() || handle_ < 0 || frameNumber_ == 0 || !state_.stack.empty()) return Keeping::NotKept;
    const std::optional<PictureSpot> spot = spotOf(key, deviceMatrix, x, y, w, h);
    if (!spot) return Keeping::NotKept;
    const std::uint64_t shown = frameNumber_ - 1;
    auto found = cacheIndex_.find(spot->key);
    if (found != cacheIndex_.end()) {
        // Kept already: it counts as wanted now, like the pictures on screen.
        if (found->second != cache_.begin()) cache_.splice(cache_.begin(), cache_, found->second);
        found->second->lastFrame = shown;
        return Keeping::Kept;
    }
    if (!keepable(*spot)) return Keeping::NotKept;
    const std::size_t pixels = std::size_t(spot->width) * std::size_t(spot->height);
    while (heldPixels() + pixels > budgetPixels_ && !cache_.empty() && cache_.back().lastFrame != shown)
        dropLeastRecentPicture();
    const bool room = heldPixels() + pixels <= budgetPixels_;
    if (room) makePicture(*spot, deviceMatrix, x, y, draw)->lastFrame = shown;
    escape_canvas_run(handle_, commands_.data(), static_cast<int>(commands_.size()));
    commands_.clear();
    return room ? Keeping::Kept : Keeping::NoRoom;
}

bool WebCanvas::keepable(const PictureSpot& spot) const {
    const std::size_t pixels = std::size_t(spot.width) * std::size_t(spot.height);
    return pixels <= budgetPixels_ && pixels <= std::size_t(backingWidth_) * std::size_t(backingHeight_);
}

void WebCanvas::evictPictures() {
    while (heldPixels() > budgetPixels_ && cache_.size() > 1) dropLeastRecentPicture();
}

void WebCanvas::dropLeastRecentPicture() {
    const CachedPicture& last = cache_.back();
    cachedPixels_ -= std::size_t(last.width) * std::size_t(last.height);
    emit(kPictureDrop), emit(last.id);
    ++pictureEvents_;
    cacheIndex_.erase(last.key);
    cache_.pop_back();
}

void WebCanvas::dropPictures() {
    for (const CachedPicture& picture : cache_) emit(kPictureDrop), emit(picture.id);
    for (const KeptGlow& kept : keptGlows_) emit(kPictureDrop), emit(kept.id);
    keptGlows_.clear();
    keptPixels_ = 0;
    ++pictureEvents_;
    cache_.clear();
    cacheIndex_.clear();
    cachedPixels_ = 0;
}

}  // namespace platform

// Called by platform/web/canvas2d.js in the middle of a frame: room for a width by height block of
// RGBA pixels, then the glow of the block put there, written over it as RGBA pixels of the
// glow's colour with the glow's level as their (unpremultiplied) alpha.
extern "C" EMSCRIPTEN_KEEPALIVE unsigned char* escape_canvas_glow_pixels(int bytes) {
    auto& pixels = platform::glowPixels();
    if (pixels.size() < static_cast<std::size_t>(std::max(bytes, 0))) pixels.resize(static_cast<std::size_t>(bytes));
    return pixels.data();
}

extern "C" EMSCRIPTEN_KEEPALIVE void escape_canvas_glow(int width, int height, int radiusX, int radiusY, double strength,
                                                        double opacity, int inner, int red, int green, int blue) {
    auto& pixels = platform::glowPixels();
    if (width <= 0 || height <= 0 || pixels.size() < std::size_t(width) * std::size_t(height) * 4) return;
    platform::GlowBlur& blur = platform::glowBlur();
    blur.run(pixels.data(), width * 4, 3, width, height, radiusX, radiusY, strength, opacity, inner != 0);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* level = blur.level(y);
        unsigned char* row = pixels.data() + std::size_t(y) * std::size_t(width) * 4;
        for (int x = 0; x < width; ++x, row += 4) {
            row[0] = static_cast<unsigned char>(red), row[1] = static_cast<unsigned char>(green);
            row[2] = static_cast<unsigned char>(blue), row[3] = level[x];
        }
    }
}
