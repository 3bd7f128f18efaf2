#pragma once
// The Canvas behind the desktop window and the headless runner: an ARGB32 Cairo image
// surface (premultiplied, native-endian, which is SDL's ARGB8888 on little-endian
// machines), drawn with DejaVu Sans at fixed font options so a frame is the same
// picture on every machine.
#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <cairo.h>

#include "platform/render/canvas.h"
#include "platform/render/glow_blur.h"
#include "platform/cairo/page_pixels.h"
#include "platform/render/window_mapping.h"

namespace platform {

class CairoCanvas : public Canvas {
public:
    CairoCanvas(int width, int height);
    // Draws into pixels the caller owns and keeps for the canvas's lifetime (a window's own
    // surface): rows of `stride` bytes, one 32-bit pixel each as pixels() describes.
    CairoCanvas(unsigned char* pixels, int width, int height, int stride);
    ~CairoCanvas() override;
    CairoCanvas(const CairoCanvas&) = delete;
    CairoCanvas& operator=(const CairoCanvas&) = delete;

    int width() const;
    int height() const;
    // Rows of stride() bytes, one premultiplied 32-bit pixel (A in the top byte) each.
    const unsigned char* pixels() const;
    int stride() const;

    // Fills the whole surface and drops every open save, layer, transform and clip.
    void clear(const Color& color);
    // As clear(), but fills only the given device pixels and keeps what follows inside
    // them until the next clear: the rest of the surface keeps its picture.
    void clearRegions(const Color& color, const std::vector<PixelRect>& regions);
    // Maps the stage onto the surface, each axis scaled on its own: what follows is drawn in
    // stage units, and a glow's radii, which are stage units, grow with the scale. Until the
    // next clear. The stage's top left lands at (offsetX, offsetY) device pixels.
    void mapStage(double scaleX, double scaleY, double offsetX = 0, double offsetY = 0);
    bool writePng(const std::string& path);
    // The picture as the bytes of a PNG file; none when Cairo could not encode it.
    std::optional<std::string> png();

    void save() override;
    void restore() override;
    void transform(const Matrix& m) override;
    void clipRect(double x, double y, double w, double h) override;

    void beginPath() override;
    void moveTo(double x, double y) override;
    void lineTo(double x, double y) override;
    void curveTo(double x1, double y1, double x2, double y2, double x3, double y3) override;
    void closePath() override;
    void rect(double x, double y, double w, double h) override;
    void roundedRect(double x, double y, double w, double h, double radius) override;
    void ellipse(double cx, double cy, double rx, double ry) override;
    void fill(const Paint& paint) override;
    void stroke(const Paint& paint, double width) override;

    void text(const std::string& utf8, double x, double y, const TextStyle& style) override;
    double textWidth(const std::string& utf8, const TextStyle& style) override;

    // The glow's blur radii are stage units (device pixels at the stage's own size): the
    // glow fades out blurX/blurY beyond (outer) or inside (inner) the edges of what the
    // layer drew.
    void beginLayer() override;
    void endLayer(double alpha, const Glow* glow) override;

    // Pictures are kept per key, per scale and rotation of the transform and per
    // sub-pixel position, from the second time one is drawn (or the first, when it was kept
    // ahead by keepPicture), at most cacheBudgetPixels() of them, the least recently used
    // going first. One of several canvases' size is drawn in place.
    void drawCached(std::uint64_t key, double x, double y, double w, double h,
                    const std::function<void(Canvas&)>& draw) override;
    // Room for a picture kept ahead is made only from pictures no draw has used since the
    // picture now shown began, so warming cannot push out the screen being shown.
    Keeping keepPicture(std::uint64_t key, const Matrix& deviceMatrix, double x, double y, double w, double h,
                        const std::function<void(Canvas&)>& draw) override;
    Matrix deviceMatrix() const override;
    std::optional<PixelSize> pixelSize() const override { return PixelSize{width(), height()}; }
    // Three canvases' worth: the screen shown, whose busiest pictures together come to about
    // a canvas, and the views a turn away. Never less than six screens at the stage's size,
    // which a small canvas needs for the same. At twice the stage's size that is 18 MB, and
    // the window stays within 60 MB.
    static constexpr std::size_t kCacheCanvases = 3;
    static constexpr std::size_t kCacheStageScreens = 6;
    std::size_t cacheBudgetPixels() const;
    // What the kept pictures hold now, in pixels.
    std::size_t cachedPixels() const { return cachedPixels_; }
    // Draws so far painted from a picture kept before them.
    std::size_t picturesReused() const { return reused_; }

private:
    struct CachedPicture {
        // The picture whole, or only the parts of it that are drawn on, each where it sits.
        struct Part {
            int x = 0, y = 0;
            std::unique_ptr<PagePixels> memory;  // outlives the canvas drawn into it
            std::unique_ptr<CairoCanvas> pixels;
        };
        std::uint64_t key;
        std::vector<Part> parts;
        std::size_t pixels;         // what the parts hold
        std::uint64_t lastPicture;  // the picture that last used it
    };
    std::list<CachedPicture> cache_;  // most recently used first
    std::unordered_map<std::uint64_t, std::list<CachedPicture>::iterator> cacheIndex_;
    std::size_t cachedPixels_ = 0;
    std::size_t reused_ = 0;
    std::uint64_t pictureCount_ = 0;  // pictures begun so far
    // Keys drawn once and not kept yet; forgotten wholesale when this many have gathered.
    std::unordered_set<std::uint64_t> sightings_;
    static constexpr std::size_t kMaxSightings = 4096;

    // Where a drawing's picture lands on this canvas under a transform, and its key there.
    struct PictureSpot {
        std::uint64_t key = 0;
        double pixelX = 0, pixelY = 0;  // the picture's top left, on whole device pixels
        int width = 0, height = 0;
    };
    // Empty when the drawing is better drawn in place (nothing to see, or far too large).
    std::optional<PictureSpot> spotOf(std::uint64_t key, const cairo_matrix_t& m, double x, double y, double w,
                                      double h) const;
    // Draws and keeps the picture, only pictures the current picture has not used making
    // room for it; false when it does not fit.
    bool keep(const PictureSpot& spot, const cairo_matrix_t& m, const std::function<void(Canvas&)>& draw);
    void dropLeastRecentPicture();
    // A picture's memory in pages of its own, so that what the cache drops goes back.
    static CachedPicture::Part pagedPart(int x, int y, int width, int height);

    // Device-space bounds of what a layer has drawn so far; empty until something is.
    struct DeviceBox {
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool empty = true;
        void add(const DeviceBox& other);
    };
    // Whole device pixels, half-open.
    struct IntBox {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool empty() const { return x1 <= x0 || y1 <= y0; }
    };
    // One entry per open save() or beginLayer(), innermost last, so that clear() and
    // unbalanced calls can unwind Cairo's own stack without putting it in an error state.
    struct StackEntry {
        bool layer = false;
        bool grouped = false;  // a layer begun under a singular transform has no group
        bool invisible = false;
        DeviceBox drawn;
    };
    struct ScaledFontEntry {
        bool bold = false;
        double size = 0;
        cairo_scaled_font_t* font = nullptr;
    };

    static IntBox pixelsCovering(const DeviceBox& box);
    static IntBox intersect(const IntBox& a, const IntBox& b);

    bool drawing() const { return !invisible_; }
    void addDrawn(const DeviceBox& box);
    void noteDrawn(double ux0, double uy0, double ux1, double uy1, double userPad);
    void setSource(const Paint& paint);
    cairo_scaled_font_t* scaledFont(const TextStyle& style);
    // Lays the text out into glyphs_ with its baseline origin at (x, y); returns the count.
    int layOut(cairo_scaled_font_t* font, const std::string& utf8, double x, double y);
    void unwind();
    void paintLayer(cairo_pattern_t* group, double alpha, const IntBox& area);
    // Adds the glow to the group's pixels in place; returns the device area now covered.
    IntBox applyGlow(cairo_surface_t* group, const IntBox& groupArea, const IntBox& content, const Glow& glow);

    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
    std::vector<StackEntry> stack_;
    int openLayers_ = 0;
    // A singular transform leaves nothing visible; Cairo would refuse it outright.
    bool invisible_ = false;
    // Device pixels per stage unit, for the glow's radii.
    double stageScaleX_ = 1, stageScaleY_ = 1;

    std::vector<ScaledFontEntry> fonts_;
    cairo_glyph_t* glyphs_ = nullptr;
    int glyphCapacity_ = 0;

    GlowBlur glowBlur_;  // its scratch is kept between frames
};

}  // namespace platform
