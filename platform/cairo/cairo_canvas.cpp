/*
 * Draws shapes, text and layers into a 32-bit Cairo image, and keeps finished pictures to paint
 * again. Path calls build Cairo's current path, which fill and stroke paint and leave in place.
 * stack_ mirrors the nesting of saves and layers; a layer also gathers the box of what was drawn
 * in it, so that endLayer blends just that part. A transform that cannot be inverted sets
 * invisible_ instead of reaching Cairo, until the matching restore or endLayer. drawCached keeps a
 * picture from its second sighting on, within a pixel budget. Each new picture begins with clear
 * or clearRegions.
 */
#include "platform/cairo/cairo_canvas.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <numbers>
#include <optional>
#include <stdexcept>
#include <utility>

#include "platform/render/geometry.h"
#include "platform/render/picture_parts.h"
#include "platform/runtime/stage.h"

namespace platform {
namespace {

constexpr const char* kFamily = "DejaVu Sans";
constexpr const char* kRegularFallback = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldFallback = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// Sizes are a handful of fixed values; the cap only guards against a runaway caller.
constexpr size_t kMaxCachedFonts = 24;
// Below this device-space area scale nothing can be seen, and Cairo's inverse breaks down.
// Cairo's default miter limit: how far a stroke's joins can reach, in half widths.
constexpr double kMiterReach = 10.0;

double unit(double v) {
    return v > 0 ? (v < 1 ? v : 1) : 0;  // NaN becomes 0 too
}

bool finite(double v) { return std::isfinite(v); }

// Identical pictures everywhere: grey anti-aliasing, unhinted outlines, linear metrics.
const cairo_font_options_t* fontOptions() {
    static cairo_font_options_t* options = [] {
        cairo_font_options_t* o = cairo_font_options_create();
        cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
        cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
        return o;
    }();
    return options;
}

struct FontFile {
    std::string path;
    int index = 0;
};

bool hasFamily(FcPattern* pattern, const char* family) {
    FcChar8* value = nullptr;
    for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &value) == FcResultMatch; ++i) {
        if (std::strcmp(reinterpret_cast<const char*>(value), family) == 0) return true;
    }
    return false;
}

// Fontconfig always answers with some font; accept it only if it really is the face we want.
std::optional<FontFile> matchInstalledFace(bool bold) {
    const int wantedWeight = bold ? FC_WEIGHT_BOLD : FC_WEIGHT_NORMAL;
    FcPattern* query = FcPatternBuild(nullptr, FC_FAMILY, FcTypeString, kFamily, FC_WEIGHT, FcTypeInteger,
                                      wantedWeight, FC_SLANT, FcTypeInteger, FC_SLANT_ROMAN, FC_WIDTH,
                                      FcTypeInteger, FC_WIDTH_NORMAL, nullptr);
    if (!query) return std::nullopt;
    FcConfigSubstitute(nullptr, query, FcMatchPattern);
    FcDefaultSubstitute(query);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, query, &result);
    FcPatternDestroy(query);
    if (!match) return std::nullopt;

    std::optional<FontFile> found;
    FcChar8* file = nullptr;
    // A weight or slant the match does not state stays -1 and fails the test below; a missing
    // width passes as normal, a missing index as the file's first face.
    int weight = -1, slant = -1, width = FC_WIDTH_NORMAL, index = 0;
    FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(match, FC_SLANT, 0, &slant);
    FcPatternGetInteger(match, FC_WIDTH, 0, &width);
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && hasFamily(match, kFamily) &&
        weight == wantedWeight && slant == FC_SLANT_ROMAN && width == FC_WIDTH_NORMAL) {
        // The path is copied because `file` points into `match`, which is destroyed next.
        found = FontFile{reinterpret_cast<const char*>(file), index};
    }
    FcPatternDestroy(match);
    return found;
}

// A face can report success before its font file has been opened. Making a scaled font forces
// that, so a broken file shows here and not at the first text.
bool usable(cairo_font_face_t* face) {
    if (cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS) return false;
    cairo_matrix_t size, identity;
    cairo_matrix_init_scale(&size, 16, 16);
    cairo_matrix_init_identity(&identity);
    cairo_scaled_font_t* probe = cairo_scaled_font_create(face, &size, &identity, fontOptions());
    const bool ok = cairo_scaled_font_status(probe) == CAIRO_STATUS_SUCCESS;
    cairo_scaled_font_destroy(probe);
    return ok;
}

// Returns a face the caller owns, or null if the path is no regular file or the face fails the
// probe, so that loadFace can go on to its next choice.
cairo_font_face_t* faceFromFile(const FontFile& font) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(font.path, error)) return nullptr;
    // A pattern holding only the file keeps the system's fontconfig rules out of the picture.
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FILE, reinterpret_cast<const FcChar8*>(font.path.c_str()));
    FcPatternAddInteger(pattern, FC_INDEX, font.index);
    cairo_ft_font_options_substitute(fontOptions(), pattern);
    cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(pattern);
    FcPatternDestroy(pattern);
    if (usable(face)) return face;
    cairo_font_face_destroy(face);
    return nullptr;
}

cairo_font_face_t* loadFace(bool bold) {
    if (auto installed = matchInstalledFace(bold)) {
        if (cairo_font_face_t* face = faceFromFile(*installed)) return face;
    }
    if (cairo_font_face_t* face = faceFromFile({bold ? kBoldFallback : kRegularFallback, 0})) return face;
    // Without the file the text still shows, though no longer identically everywhere.
    return cairo_toy_font_face_create(kFamily, CAIRO_FONT_SLANT_NORMAL,
                                      bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
}

std::array<cairo_font_face_t*, 2> loadFaces() {
    std::array<cairo_font_face_t*, 2> faces = {loadFace(false), loadFace(true)};
    // Fontconfig keeps parts of its loaded configuration where the leak checker cannot see
    // them; releasing it at exit keeps sanitizer runs clean. The faces hold their own copies.
    std::atexit(FcFini);
    return faces;
}

// Loaded once per process and kept for its lifetime.
cairo_font_face_t* fontFace(bool bold) {
    static const std::array<cairo_font_face_t*, 2> faces = loadFaces();
    return faces[bold ? 1 : 0];
}

// Premultiplied 8-bit channels; x / 255 rounded, exact for x up to 255 * 255.
inline uint32_t divide255(uint32_t x) { return (x + 128 + ((x + 128) >> 8)) >> 8; }
// The largest sum blendAtop passes is 255 * 255 * 255 = 16581375, well inside 32 bits.
inline uint32_t divide65025(uint32_t x) { return (x + 65025 / 2) / 65025; }

struct GlowColor {
    uint32_t red, green, blue;  // 0..255
};

// The glow beneath the content: it shows only where the content lets it through.
void blendBeneath(uint32_t* pixels, const uint8_t* glow, int width, const GlowColor& color) {
    for (int x = 0; x < width; ++x) {
        const uint32_t m = glow[x], p = pixels[x], a = p >> 24;
        if (m == 0 || a == 255) continue;
        // The share of the glow the content leaves open: glow 128 under content alpha 127 gives
        // 128 * 128 / 255 = 64, and the pixel's alpha becomes 191. `under` is at most 255 - a and
        // premultiplied channels are at most a, so no sum carries into the next channel.
        const uint32_t under = divide255(m * (255 - a));
        pixels[x] = (a + under) << 24 | (((p >> 16) & 255) + divide255(color.red * under)) << 16 |
                    (((p >> 8) & 255) + divide255(color.green * under)) << 8 |
                    ((p & 255) + divide255(color.blue * under));
    }
}

// The glow atop the content: over it, and kept to the content's own coverage.
void blendAtop(uint32_t* pixels, const uint8_t* glow, int width, const GlowColor& color) {
    for (int x = 0; x < width; ++x) {
        const uint32_t m = glow[x], p = pixels[x], a = p >> 24;
        if (m == 0 || a == 0) continue;
        // Both weights are on a scale of 255 * 255 = 65025. At m = 255 the old colour is gone and
        // red becomes color.red * a / 255, premultiplied; the pixel's alpha stays as it was.
        const uint32_t tint = m * a, keep = (255 - m) * 255;
        pixels[x] = a << 24 | divide65025(color.red * tint + ((p >> 16) & 255) * keep) << 16 |
                    divide65025(color.green * tint + ((p >> 8) & 255) * keep) << 8 |
                    divide65025(color.blue * tint + (p & 255) * keep);
    }
}

// Keeps the caller's path across an operation that needs Cairo's path for itself.
class PathKeeper {
public:
    // The copied path is in user units, so the transform has to be the same again when the
    // destructor appends it.
    explicit PathKeeper(cairo_t* cr) : cr_(cr) {
        if (cairo_has_current_point(cr_)) {
            path_ = cairo_copy_path(cr_);
            cairo_new_path(cr_);
        }
    }
    ~PathKeeper() {
        if (!path_) return;
        cairo_new_path(cr_);
        cairo_append_path(cr_, path_);
        cairo_path_destroy(path_);
    }
    PathKeeper(const PathKeeper&) = delete;
    PathKeeper& operator=(const PathKeeper&) = delete;

private:
    cairo_t* cr_;
    cairo_path_t* path_ = nullptr;
};

}  // namespace

// An empty box's coordinates mean nothing, so they are passed over or overwritten and do not enter
// the min and max.
void CairoCanvas::DeviceBox::add(const DeviceBox& other) {
    if (other.empty) return;
    if (empty) {
        *this = other;
        return;
    }
    x0 = std::min(x0, other.x0);
    y0 = std::min(y0, other.y0);
    x1 = std::max(x1, other.x1);
    y1 = std::max(y1, other.y1);
}

CairoCanvas::CairoCanvas(int width, int height) {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
        // The destructor does not run for a constructor that throws, so the surface is released
        // here.
        cairo_surface_destroy(surface_);
        throw std::invalid_argument("CairoCanvas: cannot create a " + std::to_string(width) + "x" +
                                    std::to_string(height) + " surface");
    }
    cr_ = cairo_create(surface_);
    // A quarter pixel keeps curves smooth to the eye and flattens them into far fewer segments.
    cairo_set_tolerance(cr_, 0.25);
}

// Draws straight into the caller's memory, which Cairo neither copies nor frees: it has to outlive
// the canvas, and the stride has to suit Cairo's ARGB32 rows.
CairoCanvas::CairoCanvas(unsigned char* pixels, int width, int height, int stride) {
    surface_ = cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_ARGB32, width, height, stride);
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface_);
        throw std::invalid_argument("CairoCanvas: cannot draw into " + std::to_string(width) + "x" +
                                    std::to_string(height) + " pixels of stride " + std::to_string(stride));
    }
    cr_ = cairo_create(surface_);
    cairo_set_tolerance(cr_, 0.25);
}

CairoCanvas::~CairoCanvas() {
    unwind();
    for (const ScaledFontEntry& entry : fonts_) cairo_scaled_font_destroy(entry.font);
    cairo_glyph_free(glyphs_);
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

int CairoCanvas::width() const { return cairo_image_surface_get_width(surface_); }
int CairoCanvas::height() const { return cairo_image_surface_get_height(surface_); }
int CairoCanvas::stride() const { return cairo_image_surface_get_stride(surface_); }

// The flush makes Cairo finish pending drawing before the memory is read. The pointer belongs to
// the surface, and rows are stride() bytes apart.
const unsigned char* CairoCanvas::pixels() const {
    cairo_surface_flush(surface_);
    return cairo_image_surface_get_data(surface_);
}

void CairoCanvas::unwind() {
    // Every picture begins here, with the surface cleared, whole or in parts.
    ++pictureCount_;
    // Newest first, since Cairo's saves and groups nest. The picture of an open group is thrown
    // away; a layer begun while invisible has no group to pop.
    while (!stack_.empty()) {
        const StackEntry& top = stack_.back();
        if (!top.layer) {
            cairo_restore(cr_);
        } else if (top.grouped) {
            cairo_pattern_destroy(cairo_pop_group(cr_));
        }
        stack_.pop_back();
    }
    openLayers_ = 0;
    invisible_ = false;
}

// Open groups are closed first so that the paint lands on the canvas and not in a layer; clip and
// transform are reset so that it covers the whole surface. SOURCE replaces the pixels, alpha
// included, where OVER would blend a translucent colour with the old picture. OVER is put back for
// the drawing that follows.
void CairoCanvas::clear(const Color& color) {
    unwind();
    stageScaleX_ = stageScaleY_ = 1;
    cairo_identity_matrix(cr_);
    cairo_reset_clip(cr_);
    cairo_new_path(cr_);
    cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr_, unit(color.r), unit(color.g), unit(color.b), unit(color.a));
    cairo_paint(cr_);
    cairo_set_operator(cr_, CAIRO_OPERATOR_OVER);
}

// The clip to `regions` stays set after the return, so the caller can draw the whole picture again
// and just these pixels change. The rectangles are device pixels, hence the identity matrix first.
// An empty list gives an empty clip, under which nothing shows.
void CairoCanvas::clearRegions(const Color& color, const std::vector<PixelRect>& regions) {
    unwind();
    cairo_identity_matrix(cr_);
    cairo_reset_clip(cr_);
    cairo_new_path(cr_);
    stageScaleX_ = stageScaleY_ = 1;
    // Whole pixels: Cairo clips to them exactly, so what is drawn inside matches a whole repaint.
    for (const PixelRect& r : regions) cairo_rectangle(cr_, r.x0, r.y0, r.width(), r.height());
    cairo_clip(cr_);
    cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr_, unit(color.r), unit(color.g), unit(color.b), unit(color.a));
    cairo_paint(cr_);
    cairo_set_operator(cr_, CAIRO_OPERATOR_OVER);
}

// A stage point p lands at offset + scale * p: with scale 2 and offset 10, x = 5 lands on 20. An
// unusable scale drops the whole call, an unusable offset just the shift. applyGlow sizes its blur
// by the scales gathered here; both clears set them back to 1, so the mapping has to be repeated
// for each picture.
void CairoCanvas::mapStage(double scaleX, double scaleY, double offsetX, double offsetY) {
    if (!finite(scaleX) || !finite(scaleY) || scaleX <= 0 || scaleY <= 0) return;
    if (finite(offsetX) && finite(offsetY)) cairo_translate(cr_, offsetX, offsetY);
    cairo_scale(cr_, scaleX, scaleY);
    stageScaleX_ *= scaleX;
    stageScaleY_ *= scaleY;
}

bool CairoCanvas::writePng(const std::string& path) {
    cairo_surface_flush(surface_);
    return cairo_surface_write_to_png(surface_, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

std::optional<std::string> CairoCanvas::png() {
    cairo_surface_flush(surface_);
    std::string bytes;
    auto append = [](void* closure, const unsigned char* data, unsigned int length) {
        static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
    };
    if (cairo_surface_write_to_png_stream(surface_, append, &bytes) != CAIRO_STATUS_SUCCESS) return std::nullopt;
    return bytes;
}

void CairoCanvas::save() {
    cairo_save(cr_);
    // The entry remembers invisible_, which Cairo's saved state knows nothing of, so that restore
    // brings back both.
    stack_.push_back({.layer = false, .grouped = false, .invisible = invisible_, .drawn = {}});
}

void CairoCanvas::restore() {
    // A restore without its save, or across an open layer, would break Cairo's stack.
    if (stack_.empty() || stack_.back().layer) return;
    cairo_restore(cr_);
    invisible_ = stack_.back().invisible;
    stack_.pop_back();
}

// Cairo answers a singular matrix with an error that sticks to the context and silences later
// drawing. So the product is worked out first and, if it cannot be inverted (a clip scaled to zero
// width), just invisible_ is set. Further transforms are then ignored until a restore or endLayer
// brings the old state back.
void CairoCanvas::transform(const Matrix& m) {
    if (invisible_) return;
    if (!isFinite(m)) {
        invisible_ = true;
        return;
    }
    cairo_matrix_t step, current, product;
    cairo_matrix_init(&step, m.a, m.b, m.c, m.d, m.tx, m.ty);
    cairo_get_matrix(cr_, &current);
    cairo_matrix_multiply(&product, &step, &current);
    if (!isInvertible({product.xx, product.yx, product.xy, product.yy, product.x0, product.y0})) {
        invisible_ = true;
        return;
    }
    cairo_transform(cr_, &step);
}

// Narrows the clip in force; a restore widens it again. cairo_clip consumes the current path, so
// PathKeeper sets aside a shape the caller has begun.
void CairoCanvas::clipRect(double x, double y, double w, double h) {
    if (invisible_) return;
    if (!finite(x) || !finite(y) || !finite(w) || !finite(h)) return;
    PathKeeper keep(cr_);
    cairo_rectangle(cr_, x, y, w, h);
    cairo_clip(cr_);
}

void CairoCanvas::beginPath() { cairo_new_path(cr_); }

void CairoCanvas::moveTo(double x, double y) {
    if (drawing() && finite(x) && finite(y)) cairo_move_to(cr_, x, y);
}

void CairoCanvas::lineTo(double x, double y) {
    if (drawing() && finite(x) && finite(y)) cairo_line_to(cr_, x, y);
}

void CairoCanvas::curveTo(double x1, double y1, double x2, double y2, double x3, double y3) {
    if (drawing() && finite(x1) && finite(y1) && finite(x2) && finite(y2) && finite(x3) && finite(y3)) {
        cairo_curve_to(cr_, x1, y1, x2, y2, x3, y3);
    }
}

void CairoCanvas::closePath() {
    if (drawing()) cairo_close_path(cr_);
}

void CairoCanvas::rect(double x, double y, double w, double h) {
    if (drawing() && finite(x) && finite(y) && finite(w) && finite(h)) cairo_rectangle(cr_, x, y, w, h);
}

void CairoCanvas::roundedRect(double x, double y, double w, double h, double radius) {
    if (!drawing() || !finite(x) || !finite(y) || !finite(w) || !finite(h)) return;
    // A negative size is turned round, as the radius below needs positive ones: x = 20, w = -10
    // becomes x = 10, w = 10.
    if (w < 0) x += w, w = -w;
    if (h < 0) y += h, h = -h;
    // At most half the shorter side, so that the arcs do not overlap: a 40 by 10 box asked for
    // radius 8 gets 5. A NaN, infinite or negative radius gives square corners.
    const double r = std::min(finite(radius) ? std::max(radius, 0.0) : 0.0, std::min(w, h) / 2);
    if (r <= 0) {
        cairo_rectangle(cr_, x, y, w, h);
        return;
    }
    constexpr double quarter = std::numbers::pi / 2;
    // Without a new sub-path Cairo would draw a line from the current point to the first arc. The
    // straight sides need no calls: Cairo joins each arc to the end of the one before.
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, x + w - r, y + r, r, -quarter, 0);
    cairo_arc(cr_, x + w - r, y + h - r, r, 0, quarter);
    cairo_arc(cr_, x + r, y + h - r, r, quarter, 2 * quarter);
    cairo_arc(cr_, x + r, y + r, r, 2 * quarter, 3 * quarter);
    cairo_close_path(cr_);
}

void CairoCanvas::ellipse(double cx, double cy, double rx, double ry) {
    if (!drawing() || !finite(cx) || !finite(cy) || !finite(rx) || !finite(ry)) return;
    if (rx <= 0 || ry <= 0) return;
    // Four cubic quarter arcs: exact to a fraction of a pixel, and no save/scale/restore.
    constexpr double k = 0.5522847498307936;
    const double kx = k * rx, ky = k * ry;
    cairo_move_to(cr_, cx + rx, cy);
    cairo_curve_to(cr_, cx + rx, cy + ky, cx + kx, cy + ry, cx, cy + ry);
    cairo_curve_to(cr_, cx - kx, cy + ry, cx - rx, cy + ky, cx - rx, cy);
    cairo_curve_to(cr_, cx - rx, cy - ky, cx - kx, cy - ry, cx, cy - ry);
    cairo_curve_to(cr_, cx + kx, cy - ry, cx + rx, cy - ky, cx + rx, cy);
    cairo_close_path(cr_);
}

// Cairo ties a gradient's coordinates to the transform in force at cairo_set_source, so fill and
// stroke call this as they paint, not earlier.
void CairoCanvas::setSource(const Paint& paint) {
    if (!paint.gradient) {
        const Color& c = paint.color;
        cairo_set_source_rgba(cr_, unit(c.r), unit(c.g), unit(c.b), unit(c.a));
        return;
    }
    cairo_pattern_t* gradient = cairo_pattern_create_linear(paint.x0, paint.y0, paint.x1, paint.y1);
    for (const GradientStop& stop : paint.stops) {
        const Color& c = stop.color;
        cairo_pattern_add_color_stop_rgba(gradient, unit(stop.offset), unit(c.r), unit(c.g), unit(c.b),
                                          unit(c.a));
    }
    cairo_set_source(cr_, gradient);
    cairo_pattern_destroy(gradient);
}

// Goes to the innermost open layer, past saves made inside it; the layer outside hears of it when
// endLayer reports the finished area.
void CairoCanvas::addDrawn(const DeviceBox& box) {
    for (auto it = stack_.rbegin(); it != stack_.rend(); ++it) {
        if (it->layer) {
            it->drawn.add(box);
            return;
        }
    }
}

// The pad is added in user units, so it scales with the drawing. All four corners are mapped
// because under a rotation any of them can be the outermost. The clip is not considered here:
// endLayer cuts the box to the group's area.
void CairoCanvas::noteDrawn(double ux0, double uy0, double ux1, double uy1, double userPad) {
    if (openLayers_ == 0) return;
    ux0 -= userPad, uy0 -= userPad, ux1 += userPad, uy1 += userPad;
    const std::array<std::array<double, 2>, 4> corners = {{{ux0, uy0}, {ux1, uy0}, {ux0, uy1}, {ux1, uy1}}};
    DeviceBox box;
    for (auto [x, y] : corners) {
        cairo_user_to_device(cr_, &x, &y);
        if (box.empty) {
            box = {x, y, x, y, false};
        } else {
            box.x0 = std::min(box.x0, x), box.y0 = std::min(box.y0, y);
            box.x1 = std::max(box.x1, x), box.y1 = std::max(box.y1, y);
        }
    }
    // Anti-aliasing reaches one pixel past the geometry.
    box.x0 -= 1, box.y0 -= 1, box.x1 += 1, box.y1 += 1;
    addDrawn(box);
}

void CairoCanvas::fill(const Paint& paint) {
    if (!drawing() || !cairo_has_current_point(cr_)) return;
    setSource(paint);
    if (openLayers_ > 0) {
        double x0, y0, x1, y1;
        cairo_path_extents(cr_, &x0, &y0, &x1, &y1);
        noteDrawn(x0, y0, x1, y1, 0);
    }
    cairo_fill_preserve(cr_);
}

void CairoCanvas::stroke(const Paint& paint, double width) {
    if (!drawing() || !cairo_has_current_point(cr_) || !finite(width) || width <= 0) return;
    setSource(paint);
    cairo_set_line_width(cr_, width);
    if (openLayers_ > 0) {
        double x0, y0, x1, y1;
        cairo_path_extents(cr_, &x0, &y0, &x1, &y1);
        // The path's extents leave out the line width. A miter may reach 10 half widths, so a
        // width of 4 pads by 4 / 2 * 10 = 20 units.
        noteDrawn(x0, y0, x1, y1, width / 2 * kMiterReach);
    }
    cairo_stroke_preserve(cr_);
}

// Returns a font that fonts_ owns: the caller must not destroy it, nor hold it across another
// call, which may push it out. Null for a size that is not a positive number, or if Cairo cannot
// make the font.
cairo_scaled_font_t* CairoCanvas::scaledFont(const TextStyle& style) {
    if (!finite(style.size) || style.size <= 0) return nullptr;
    for (const ScaledFontEntry& entry : fonts_) {
        if (entry.bold == style.bold && entry.size == style.size) return entry.font;
    }
    cairo_matrix_t size, identity;
    cairo_matrix_init_scale(&size, style.size, style.size);
    cairo_matrix_init_identity(&identity);
    cairo_scaled_font_t* font = cairo_scaled_font_create(fontFace(style.bold), &size, &identity, fontOptions());
    if (cairo_scaled_font_status(font) != CAIRO_STATUS_SUCCESS) {
        cairo_scaled_font_destroy(font);
        return nullptr;
    }
    // The entry made first goes, however lately it was used. Cairo's context holds its own
    // reference to the font it has set, so that one survives the drop.
    if (fonts_.size() >= kMaxCachedFonts) {
        cairo_scaled_font_destroy(fonts_.front().font);
        fonts_.erase(fonts_.begin());
    }
    fonts_.push_back({style.bold, style.size, font});
    return font;
}

// Fills glyphs_ with the text placed from (x, y) and returns the number of glyphs, 0 for empty,
// overlong or invalid text. text and textWidth share the buffer, so its content lasts until the
// next call. Cairo takes the length as an int, hence the size limit.
int CairoCanvas::layOut(cairo_scaled_font_t* font, const std::string& utf8, double x, double y) {
    if (utf8.empty() || utf8.size() > static_cast<size_t>(std::numeric_limits<int>::max())) return 0;
    cairo_glyph_t* glyphs = glyphs_;
    int count = glyphCapacity_;
    // Invalid UTF-8 is refused as bad input, which leaves the font itself healthy.
    const cairo_status_t status = cairo_scaled_font_text_to_glyphs(
        font, x, y, utf8.data(), static_cast<int>(utf8.size()), &glyphs, &count, nullptr, nullptr, nullptr);
    // Cairo fills the buffer it is given if that is large enough and otherwise allocates another,
    // which then replaces ours. glyphCapacity_ has to follow, as it tells Cairo how much room
    // there is.
    if (glyphs != glyphs_) {
        cairo_glyph_free(glyphs_);
        glyphs_ = glyphs;
        glyphCapacity_ = count;
    }
    return status == CAIRO_STATUS_SUCCESS ? count : 0;
}

void CairoCanvas::text(const std::string& utf8, double x, double y, const TextStyle& style) {
    if (!drawing() || !finite(x) || !finite(y)) return;
    cairo_scaled_font_t* font = scaledFont(style);
    if (!font) return;
    const int count = layOut(font, utf8, x, y);
    if (count == 0) return;
    cairo_text_extents_t extents;
    cairo_scaled_font_glyph_extents(font, glyphs_, count, &extents);
    double shift = 0;
    // The glyphs were laid out from x, so alignment moves them afterwards: an advance of 60 shifts
    // centred text by -30 and right-aligned text by -60.
    if (style.align == TextAlign::Center) shift = -extents.x_advance / 2;
    if (style.align == TextAlign::Right) shift = -extents.x_advance;
    if (shift != 0) {
        for (int i = 0; i < count; ++i) glyphs_[i].x += shift;
    }
    cairo_set_scaled_font(cr_, font);
    const Color& c = style.color;
    cairo_set_source_rgba(cr_, unit(c.r), unit(c.g), unit(c.b), unit(c.a));
    if (openLayers_ > 0) {
        // The extents were taken before the shift, so it is added here; the bearings count from
        // the first glyph's origin on the baseline.
        const double left = x + shift + extents.x_bearing, top = y + extents.y_bearing;
        noteDrawn(left, top, left + extents.width, top + extents.height, 1);
    }
    cairo_show_glyphs(cr_, glyphs_, count);
}

double CairoCanvas::textWidth(const std::string& utf8, const TextStyle& style) {
    cairo_scaled_font_t* font = scaledFont(style);
    if (!font) return 0;
    const int count = layOut(font, utf8, 0, 0);
    if (count == 0) return 0;
    cairo_text_extents_t extents;
    cairo_scaled_font_glyph_extents(font, glyphs_, count, &extents);
    return extents.x_advance;
}

void CairoCanvas::beginLayer() {
    // Nothing drawn under a singular transform can show, so skip the offscreen surface.
    const bool grouped = !invisible_;
    // Drawing now goes to an offscreen surface until endLayer pops it. The push also saves Cairo's
    // state, so transforms and clips set inside end with the layer.
    if (grouped) cairo_push_group(cr_);
    stack_.push_back({.layer = true, .grouped = grouped, .invisible = invisible_, .drawn = {}});
    ++openLayers_;
}

void CairoCanvas::endLayer(double alpha, const Glow* glow) {
    // Saves left open inside the layer end with it.
    while (!stack_.empty() && !stack_.back().layer) restore();
    if (stack_.empty()) return;
    // Copied, as the pop destroys the entry; from then on addDrawn reaches the layer outside this
    // one.
    const StackEntry layer = stack_.back();
    stack_.pop_back();
    --openLayers_;
    invisible_ = layer.invisible;
    if (!layer.grouped) return;

    cairo_pattern_t* group = cairo_pop_group(cr_);
    cairo_surface_t* surface = nullptr;
    cairo_pattern_get_surface(group, &surface);
    alpha = unit(alpha);
    // applyGlow works on the pixels directly, so the group has to be an image surface. With alpha
    // 0 or nothing drawn there is nothing to composite.
    if (alpha > 0 && !layer.drawn.empty && surface && cairo_surface_get_type(surface) == CAIRO_SURFACE_TYPE_IMAGE) {
        // For a clip that begins at device x = 100 the offset is -100, so groupArea.x0 is 100.
        double offsetX = 0, offsetY = 0;
        cairo_surface_get_device_offset(surface, &offsetX, &offsetY);
        // The group covers the clip's extents; its pixel (0, 0) sits at device (-offset).
        const IntBox groupArea{static_cast<int>(-offsetX), static_cast<int>(-offsetY),
                               static_cast<int>(-offsetX) + cairo_image_surface_get_width(surface),
                               static_cast<int>(-offsetY) + cairo_image_surface_get_height(surface)};
        IntBox area = intersect(pixelsCovering(layer.drawn), groupArea);
        if (glow && !area.empty()) area = applyGlow(surface, groupArea, area, *glow);
        if (!area.empty()) {
            paintLayer(group, alpha, area);
            // An outer layer has to know this area too, glow included, or its own endLayer would
            // leave it out.
            addDrawn({static_cast<double>(area.x0), static_cast<double>(area.y0), static_cast<double>(area.x1),
                      static_cast<double>(area.y1), false});
        }
    }
    cairo_pattern_destroy(group);
}

// Rounds outward: 2.3 to 5.1 becomes 2 to 6, the end exclusive. The clamp comes before the cast
// because converting a double beyond the range of int is undefined.
CairoCanvas::IntBox CairoCanvas::pixelsCovering(const DeviceBox& box) {
    if (box.empty) return {};
    auto clampToInt = [](double v) { return static_cast<int>(std::clamp(v, -1e6, 1e6)); };
    return {clampToInt(std::floor(box.x0)), clampToInt(std::floor(box.y0)), clampToInt(std::ceil(box.x1)),
            clampToInt(std::ceil(box.y1))};
}

CairoCanvas::IntBox CairoCanvas::intersect(const IntBox& a, const IntBox& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

void CairoCanvas::paintLayer(cairo_pattern_t* group, double alpha, const IntBox& area) {
    // Declared before the save, so the path comes back after cairo_restore has put the transform
    // back.
    PathKeeper keep(cr_);
    cairo_save(cr_);
    // This has to come before the identity matrix: Cairo ties the group's pattern to the transform
    // in force now, the one cairo_pop_group fitted it to. The other way round the layer would land
    // in the wrong place.
    cairo_set_source(cr_, group);
    // A pixel-aligned device rectangle: Cairo composites just that box, not the whole group.
    cairo_identity_matrix(cr_);
    cairo_rectangle(cr_, area.x0, area.y0, area.x1 - area.x0, area.y1 - area.y0);
    cairo_clip(cr_);
    if (alpha >= 1) {
        cairo_paint(cr_);
    } else {
        cairo_paint_with_alpha(cr_, alpha);
    }
    cairo_restore(cr_);
}

// Works the glow into the group's own pixels before the group is composited, so that the layer's
// alpha fades both together, and returns the area to paint. `content` must be non-empty and inside
// groupArea, as endLayer makes it; the region is then non-empty too.
CairoCanvas::IntBox CairoCanvas::applyGlow(cairo_surface_t* group, const IntBox& groupArea, const IntBox& content,
                                           const Glow& glow) {
    const double opacity = unit(glow.alpha) * unit(glow.color.a);
    const double strength = finite(glow.strength) ? glow.strength : 0;
    if (opacity <= 0 || strength <= 0) return content;
    auto radius = [](double blur) {
        return finite(blur) ? static_cast<int>(std::lround(std::clamp(blur, 0.0, 1000.0))) : 0;
    };
    // Blur follows the stage scale, not the transforms set while drawing: blurX 8 at scale 1.5
    // gives 12 pixels. Each radius is capped at 1000.
    const int radiusX = radius(glow.blurX * stageScaleX_), radiusY = radius(glow.blurY * stageScaleY_);

    // An inner glow stays inside what was drawn; an outer one reaches out by its radii.
    const IntBox region = glow.inner ? content
                                     : intersect({content.x0 - radiusX, content.y0 - radiusY, content.x1 + radiusX,
                                                  content.y1 + radiusY},
                                                 groupArea);
    const int w = region.x1 - region.x0, h = region.y1 - region.y0;

    // The pixels are changed by hand from here, so Cairo has to finish its own drawing first, and
    // is told of the change by the mark at the end.
    cairo_surface_flush(group);
    unsigned char* data = cairo_image_surface_get_data(group);
    const int groupStride = cairo_image_surface_get_stride(group);
    // From device to group pixels: a region at 130 in a group that begins at 100 starts in column
    // 30.
    const int originX = region.x0 - groupArea.x0, originY = region.y0 - groupArea.y0;
    auto groupRow = [&](int y) {
        return reinterpret_cast<uint32_t*>(data + static_cast<size_t>(originY + y) * groupStride) + originX;
    };
    // The alpha is the top byte of each native-endian 32-bit pixel.
    constexpr int alphaByte = std::endian::native == std::endian::little ? 3 : 0;
    // Runs over the whole region before any pixel is blended, so the glow comes from the content's
    // alpha and not from rows already tinted.
    glowBlur_.run(reinterpret_cast<const unsigned char*>(groupRow(0)), groupStride, alphaByte, w, h, radiusX, radiusY,
                  strength, opacity, glow.inner);

    const GlowColor color{static_cast<uint32_t>(std::lround(unit(glow.color.r) * 255)),
                          static_cast<uint32_t>(std::lround(unit(glow.color.g) * 255)),
                          static_cast<uint32_t>(std::lround(unit(glow.color.b) * 255))};
    for (int y = 0; y < h; ++y) {
        if (glow.inner) {
            blendAtop(groupRow(y), glowBlur_.level(y), w, color);
        } else {
            blendBeneath(groupRow(y), glowBlur_.level(y), w, color);
        }
    }
    cairo_surface_mark_dirty_rectangle(group, originX, originY, w, h);
    return region;
}

namespace {

// A picture is kept per linear part of the transform (scale, rotation, skew) to within
// this step, and per sub-pixel position to within an eighth of a pixel: close enough that
// painting it again cannot be told from drawing in place.
constexpr double kScaleStep = 1.0 / 4096;
constexpr double kSubPixelSteps = 8;

// Order counts, so swapping two parts of a transform changes the key. The cache finds pictures by
// the key alone, so whatever changes the pixels has to be mixed in.
std::uint64_t mixed(std::uint64_t hash, std::int64_t value) {
    // The 64-bit FNV-style mix: distinct transforms get distinct keys in practice.
    hash ^= std::uint64_t(value) + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2);
    return hash * 1099511628211ull;
}

}  // namespace

std::size_t CairoCanvas::cacheBudgetPixels() const {
    return std::max(kCacheCanvases * std::size_t(width()) * std::size_t(height()),
                    kCacheStageScreens * std::size_t(Stage::kWidth) * std::size_t(Stage::kHeight));
}

// Works out where a picture falls on the device and the key it is kept under. None if it has no
// area, lands at a non-finite place, is larger than four canvases or lies wholly off the canvas;
// !(w > 0) refuses NaN too.
std::optional<CairoCanvas::PictureSpot> CairoCanvas::spotOf(std::uint64_t key, const cairo_matrix_t& m, double x,
                                                            double y, double w, double h) const {
    if (!(w > 0) || !(h > 0)) return std::nullopt;
    // Where the drawing's bounds land on the device.
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool first = true;
    for (auto [ux, uy] : {std::pair{x, y}, std::pair{x + w, y}, std::pair{x, y + h}, std::pair{x + w, y + h}}) {
        double dx = m.xx * ux + m.xy * uy + m.x0, dy = m.yx * ux + m.yy * uy + m.y0;
        if (first) {
            x0 = x1 = dx, y0 = y1 = dy, first = false;
        } else {
            x0 = std::min(x0, dx), y0 = std::min(y0, dy), x1 = std::max(x1, dx), y1 = std::max(y1, dy);
        }
    }
    // A picture several canvases large is mostly off screen (a zoom far in): not kept.
    const double deviceW = x1 - x0, deviceH = y1 - y0;
    if (!std::isfinite(deviceW) || !std::isfinite(deviceH) || !std::isfinite(x0) || !std::isfinite(y0) ||
        deviceW * deviceH > 4.0 * width() * height())
        return std::nullopt;
    // The picture is drawn at the sub-pixel offset of its first use, so that it matches
    // drawing in place there (text is placed on whole pixels, so a glyph could otherwise
    // jump a pixel), and serves offsets within the same eighth of a pixel after that. A
    // margin keeps anti-aliased edges whole.
    constexpr int kMargin = 2;
    PictureSpot spot;
    spot.key = key;
    // A scale of 1.5 becomes 1.5 * 4096 = 6144, and scales that round to the same number share a
    // picture. Below, a sub-pixel fraction of 0.30 rounds to step 2 of 8.
    for (double part : {m.xx, m.yx, m.xy, m.yy}) spot.key = mixed(spot.key, std::llround(part / kScaleStep));
    spot.key = mixed(spot.key, std::llround((x0 - std::floor(x0)) * kSubPixelSteps));
    spot.key = mixed(spot.key, std::llround((y0 - std::floor(y0)) * kSubPixelSteps));
    // What lies beyond the canvas (a wall wider than the screen) is left out of the picture,
    // which then serves only this place.
    const double left = std::max(x0, 0.0), top = std::max(y0, 0.0);
    const double right = std::min(x1, double(width())), bottom = std::min(y1, double(height()));
    if (right <= left || bottom <= top) return std::nullopt;
    // The picture is cut at the canvas edge, so its whole-pixel position joins the key: shown
    // elsewhere, the missing part could come into view.
    if (left > x0 || top > y0 || right < x1 || bottom < y1) {
        spot.key = mixed(mixed(spot.key, std::llround(std::floor(x0))), std::llround(std::floor(y0)));
        spot.key = mixed(spot.key, 1);
    }
    // Bounds from 10.3 to 50.6 give pixelX 8 and a width of 51 - 10 + 1 + 4 = 46.
    spot.pixelX = std::floor(left) - kMargin, spot.pixelY = std::floor(top) - kMargin;
    spot.width = int(std::ceil(right) - std::floor(left)) + 1 + 2 * kMargin;
    spot.height = int(std::ceil(bottom) - std::floor(top)) + 1 + 2 * kMargin;
    return spot;
}

// The canvas draws into the memory without owning it, so the part carries both and they have to
// live equally long.
CairoCanvas::CachedPicture::Part CairoCanvas::pagedPart(int x, int y, int width, int height) {
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
    if (stride <= 0 || height <= 0) throw std::invalid_argument("CairoCanvas: no picture of that size");
    auto memory = std::make_unique<PagePixels>(std::size_t(stride) * std::size_t(height));
    auto canvas = std::make_unique<CairoCanvas>(memory->data(), width, height, stride);
    return {x, y, std::move(memory), std::move(canvas)};
}

// Expects a cache that is not empty. The key is read from the entry, so the index is cleared
// before the list node goes.
void CairoCanvas::dropLeastRecentPicture() {
    cachedPixels_ -= cache_.back().pixels;
    cacheIndex_.erase(cache_.back().key);
    cache_.pop_back();
}

// Draws the picture into an image of its own and puts it at the front of the cache; false, with
// nothing drawn, if there is no room. The entry goes in last, so a `draw` that throws leaves no
// half-made picture behind.
bool CairoCanvas::keep(const PictureSpot& spot, const cairo_matrix_t& m, const std::function<void(Canvas&)>& draw) {
    const std::size_t whole = std::size_t(spot.width) * std::size_t(spot.height);
    // The list runs from most to least recently used: once its last entry belongs to the current
    // picture, so do those before it, and the loop below can stop.
    const std::size_t budget = cacheBudgetPixels();
    // Make room first, and only from pictures the screen shown does not use.
    while (cachedPixels_ + whole > budget && !cache_.empty() && cache_.back().lastPicture != pictureCount_)
        dropLeastRecentPicture();
    if (cachedPixels_ + whole > budget) return false;
    CachedPicture::Part picture = pagedPart(0, 0, spot.width, spot.height);
    // The same transform, moved by whole pixels so that the margin's corner sits at the
    // picture's top left.
    picture.pixels->transform({m.xx, m.yx, m.xy, m.yy, m.x0 - spot.pixelX, m.y0 - spot.pixelY});
    // This canvas has a cache of its own, so a drawCached call inside `draw` does not touch the
    // one being changed here.
    draw(*picture.pixels);
    CachedPicture kept{.key = spot.key, .parts = {}, .pixels = 0, .lastPicture = pictureCount_};
    const CairoCanvas& drawn = *picture.pixels;
    // Each rectangle is copied into an image of its own, and the full-size picture is then dropped
    // unless there were none. The shift by -r.x0, -r.y0 puts the rectangle's corner at its image's
    // origin.
    for (const PixelRect& r : drawnParts(drawn.pixels(), drawn.stride(), spot.width, spot.height)) {
        CachedPicture::Part part = pagedPart(r.x0, r.y0, r.width(), r.height());
        cairo_set_operator(part.pixels->cr_, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(part.pixels->cr_, drawn.surface_, -r.x0, -r.y0);
        cairo_paint(part.pixels->cr_);
        kept.parts.push_back(std::move(part));
    }
    if (kept.parts.empty()) kept.parts.push_back(std::move(picture));
    for (const CachedPicture::Part& part : kept.parts) {
        cairo_surface_flush(part.pixels->surface_);
        kept.pixels += std::size_t(part.pixels->width()) * std::size_t(part.pixels->height());
    }
    cachedPixels_ += kept.pixels;
    cache_.push_front(std::move(kept));
    // List iterators stay good while other entries come, go or move, so the index can hold them.
    cacheIndex_[spot.key] = cache_.begin();
    return true;
}

// Paints a picture from the cache, or through `draw` while it is not kept. `key` has to change
// whenever what `draw` paints changes, since a kept picture is shown without calling it. The
// bounds are in user units and have to cover the drawing, as the kept image is sized by them.
void CairoCanvas::drawCached(std::uint64_t key, double x, double y, double w, double h,
                             const std::function<void(Canvas&)>& draw) {
    cairo_matrix_t m;
    cairo_get_matrix(cr_, &m);
    const std::optional<PictureSpot> spot = drawing() ? spotOf(key, m, x, y, w, h) : std::nullopt;
    if (!spot) {
        draw(*this);
        return;
    }
    // Wholly outside the clip (a page of the inventory scrolled away): nothing to draw or keep.
    double cx0 = 0, cy0 = 0, cx1 = 0, cy1 = 0;
    cairo_clip_extents(cr_, &cx0, &cy0, &cx1, &cy1);
    if (x > cx1 || y > cy1 || x + w < cx0 || y + h < cy0) return;
    auto found = cacheIndex_.find(spot->key);
    if (found == cacheIndex_.end()) {
        // Kept from the second sighting on: a first picture (a screen just opened, a clip
        // passing by in a tween) costs no more than drawing in place.
        if (sightings_.size() >= kMaxSightings) sightings_.clear();
        // insert tells whether the key is new. The key holds scale and sub-pixel position, so a
        // picture that keeps changing size is mostly drawn in place.
        if (sightings_.insert(spot->key).second) {
            draw(*this);
            return;
        }
        // A screen whose pictures do not all fit keeps those that do and draws the rest in
        // place, rather than trading one kept picture for another on every frame.
        if (!keep(*spot, m, draw)) {
            draw(*this);
            return;
        }
        found = cacheIndex_.find(spot->key);
    } else {
        ++reused_;
        if (found->second != cache_.begin()) cache_.splice(cache_.begin(), cache_, found->second);
    }
    CachedPicture& kept = *found->second;
    // Marks it as used by the current picture, so that keep does not drop it to make room.
    kept.lastPicture = pictureCount_;
    if (openLayers_ > 0) {
        addDrawn({spot->pixelX, spot->pixelY, spot->pixelX + spot->width, spot->pixelY + spot->height, false});
    }
    cairo_save(cr_);
    // With the identity matrix and whole-pixel positions the kept pixels are copied one to one,
    // without resampling. The clip still applies.
    cairo_identity_matrix(cr_);
    cairo_new_path(cr_);
    for (const CachedPicture::Part& part : kept.parts) {
        cairo_set_source_surface(cr_, part.pixels->surface_, spot->pixelX + part.x, spot->pixelY + part.y);
        cairo_paint(cr_);
    }
    cairo_restore(cr_);
}

// In the order keepPicture takes it back, so a matrix read here leads to the key drawCached uses
// under the same transform.
Matrix CairoCanvas::deviceMatrix() const {
    cairo_matrix_t m;
    cairo_get_matrix(cr_, &m);
    return {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0};
}

// Prepares a picture ahead of time for the place its matrix gives, without painting it here or
// waiting for a second sighting; a later drawCached with the same key, bounds and transform finds
// it while it is kept. NotKept means it cannot be kept at this place, NoRoom that the budget does
// not allow it now.
Canvas::Keeping CairoCanvas::keepPicture(std::uint64_t key, const Matrix& deviceMatrix, double x, double y, double w,
                                         double h, const std::function<void(Canvas&)>& draw) {
    const Matrix& d = deviceMatrix;
    if (!isFinite(d) || !isInvertible(d))
        return Keeping::NotKept;
    cairo_matrix_t m;
    cairo_matrix_init(&m, d.a, d.b, d.c, d.d, d.tx, d.ty);
    const std::optional<PictureSpot> spot = spotOf(key, m, x, y, w, h);
    if (!spot) return Keeping::NotKept;
    auto found = cacheIndex_.find(spot->key);
    if (found != cacheIndex_.end()) {
        // Kept already: it counts as wanted now, like the pictures on screen.
        if (found->second != cache_.begin()) cache_.splice(cache_.begin(), cache_, found->second);
        found->second->lastPicture = pictureCount_;
        return Keeping::Kept;
    }
    return keep(*spot, m, draw) ? Keeping::Kept : Keeping::NoRoom;
}

}  // namespace platform
