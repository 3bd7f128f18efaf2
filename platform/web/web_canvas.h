#pragma once
// The Canvas of the browser build: draws into a page's <canvas> with the browser's
// Canvas 2D context (platform/web/canvas2d.js), at the canvas's backing resolution.
//
// A frame is recorded into one packed command array and handed to the page in a single
// call at endFrame(), so the cost of crossing into JavaScript does not grow with the
// number of shapes. The C++ side keeps the transform, clip and layer state itself: it
// decides what a layer covers, where a glow reaches and which cached pictures exist,
// exactly as the Cairo canvas does, and JavaScript only carries the commands out.
#include <cstdint>
#include <list>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/canvas.h"
#include "platform/render/window_mapping.h"

namespace platform {

class WebCanvas : public Canvas {
public:
    // `selector` finds the page's <canvas> (document.querySelector), looked for again at
    // each frame until it is there; until then frames are recorded and dropped.
    explicit WebCanvas(const std::string& selector);
    ~WebCanvas() override;
    WebCanvas(const WebCanvas&) = delete;
    WebCanvas& operator=(const WebCanvas&) = delete;

    // Found on the page, and not waiting to be drawn again whole after its context came back.
    bool attached() const;

    // Sizes the backing store when it differs, maps the 800 by 480 stage onto it stretched
    // on both axes and clears it to black. A change of size drops the cached pictures.
    // Given `changed` pixels, and the size the same, only they are cleared and drawn: the
    // page's canvas keeps the rest of the last frame.
    void beginFrame(int backingWidth, int backingHeight, const std::vector<PixelRect>& changed = {});
    // Closes what the frame left open and draws it.
    void endFrame();

    int backingWidth() const { return backingWidth_; }
    int backingHeight() const { return backingHeight_; }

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

    // Layers are offscreen canvases from a pool kept across frames. A glow is the Cairo
    // canvas's own (GlowBlur) over the layer's pixels read back; its radii are stage units
    // at the frame's scale: at 800 by 480 they are the Cairo canvas's device pixels, and on
    // a denser screen the glow keeps its size on the stage. A glowing layer whose commands
    // and glow are the same as in a recent frame is painted from the picture it gave then.
    void beginLayer() override;
    void endLayer(double alpha, const Glow* glow) override;

    // Pictures are kept while the transform has no rotation or skew (the stage's usual
    // case, at the frame's scale), under their key, scale and sub-pixel position, when they
    // are no larger than the page's canvas (what could be shown of them). Kept
    // pictures, kept glows and the layers' canvases together stay within budgetPixels(),
    // the window's rule, the least recently used picture going first.
    void drawCached(std::uint64_t key, double x, double y, double w, double h,
                    const std::function<void(Canvas&)>& draw) override;
    // Between frames: the picture is drawn on the page at once, making room only from
    // pictures the last frame did not paint.
    Keeping keepPicture(std::uint64_t key, const Matrix& deviceMatrix, double x, double y, double w, double h,
                        const std::function<void(Canvas&)>& draw) override;
    Matrix deviceMatrix() const override { return state_.matrix; }
    std::optional<PixelSize> pixelSize() const override { return PixelSize{state_.width, state_.height}; }
    std::optional<std::uint64_t> keptPictureChanges() const override { return pictureEvents_; }
    std::size_t cachedPictures() const { return cache_.size(); }
    std::size_t cachedPixels() const { return cachedPixels_; }
    std::size_t budgetPixels() const { return budgetPixels_; }

private:
    struct DeviceBox {
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool empty = true;
        void add(double x, double y);
        void add(const DeviceBox& other);
    };
    struct IntBox {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool empty() const { return x1 <= x0 || y1 <= y0; }
    };
    struct ClipEntry {
        Matrix matrix;
        double x, y, w, h;
    };
    struct StackEntry {
        bool layer = false;
        bool grouped = false;  // a layer begun under a singular transform has no canvas
        bool invisible = false;
        Matrix matrix;
        std::size_t clips = 0;
        DeviceBox drawn;
        std::size_t commandsStart = 0;  // a layer's: where its own commands begin
        std::uint64_t pictureEvents = 0;
    };
    // What one drawing target (the page's canvas, or a cached picture being drawn) holds.
    struct TargetState {
        Matrix matrix;
        bool invisible = false;
        int width = 0, height = 0;
        int openLayers = 0;
        std::vector<StackEntry> stack;
        std::vector<ClipEntry> clips;
    };
    struct CacheKey {
        std::uint64_t key;
        double scaleX, scaleY;
        int fractionX, fractionY;  // eighths of a device pixel
        bool operator==(const CacheKey&) const = default;
    };
    struct CacheKeyHash {
        std::size_t operator()(const CacheKey& k) const;
    };
    struct CachedPicture {
        CacheKey key;
        int id;
        int width, height;
        std::uint64_t lastFrame = 0;  // the frame that last painted it
    };
    // Where a drawing's picture lands under an axis-aligned transform, and its key there.
    struct PictureSpot {
        CacheKey key;
        double pixelX, pixelY;  // the picture's top left, on whole device pixels
        int width, height;
    };
    static std::optional<PictureSpot> spotOf(std::uint64_t key, const Matrix& m, double x, double y, double w,
                                             double h);
    // Whether a picture of that size may be kept: within the budget, and no larger than the
    // page's canvas, which shows at most that much of it.
    bool keepable(const PictureSpot& spot) const;
    // Draws the picture into a new kept canvas; the commands go out with the others.
    std::list<CachedPicture>::iterator makePicture(const PictureSpot& spot, const Matrix& m, double x, double y,
                                                   const std::function<void(Canvas&)>& draw);
    struct GlowEntry {
        Color color;
        double opacity, radiusX, radiusY, strength;
        bool inner;
    };

    bool drawing() const { return !state_.invisible; }
    void emit(double v) { commands_.push_back(v); }
    void emitMatrix(const Matrix& m);
    void emitColor(const Color& c);
    void emitPaint(const Paint& paint);
    void notePoint(double x, double y);
    void noteDrawn(double ux0, double uy0, double ux1, double uy1, double userPad);
    void addDrawn(const DeviceBox& box);
    void unwindTarget();
    void emitLayerEnd(const StackEntry& layer, double alpha, const Glow* glow);
    void evictPictures();
    // A canvas of the page's pool (a layer depth, or the glow's scratch), as the page sizes it.
    struct PooledCanvas {
        int width = 0, height = 0;
        int neededWidth = 0, neededHeight = 0;  // the most asked of it since the last trim
        std::size_t pixels() const { return std::size_t(width) * std::size_t(height); }
    };
    PooledCanvas& poolSlot(int slot);
    void usePooled(int slot, int width, int height);
    void trimPool();
    std::size_t heldPixels() const;
    // The page's pictures and pool are gone (a lost context, or no canvas to draw on).
    void forgetPageCanvases();
    void dropLeastRecentPicture();  // the cache's back: the picture used longest ago
    void dropPictures();
    static IntBox pixelsCovering(const DeviceBox& box);
    static IntBox intersect(const IntBox& a, const IntBox& b);

    std::string selector_;
    int handle_ = -1;
    int backingWidth_ = 0, backingHeight_ = 0;
    Matrix frameMatrix_;
    TargetState state_;
    bool pathOpen_ = false;
    DeviceBox path_;  // device bounds of the current path's points

    std::vector<double> commands_;
    // Glowing layers painted lately, under everything they drew and their glow.
    struct KeptGlow {
        std::vector<double> commands;
        int id;
        std::size_t pixels;
        std::uint64_t lastUsed;
    };
    static constexpr std::size_t kKeptGlows = 16;
    std::vector<KeptGlow> keptGlows_;
    std::vector<double> glowKey_;
    std::size_t keptPixels_ = 0;
    std::uint64_t frameNumber_ = 0;
    // Counts pictures made and dropped: a layer that made one cannot be replayed from a kept glow.
    std::uint64_t pictureEvents_ = 0;

    std::list<CachedPicture> cache_;  // most recently used first
    std::unordered_map<CacheKey, std::list<CachedPicture>::iterator, CacheKeyHash> cacheIndex_;
    std::size_t cachedPixels_ = 0;
    std::size_t budgetPixels_ = 0;
    std::vector<PooledCanvas> layerPool_;  // by nesting depth
    PooledCanvas glowScratch_;
    std::size_t poolPixels_ = 0;
    int nextPictureId_ = 1;
    int groupedLayers_ = 0;  // layer canvases in use, across pictures being drawn
};

}  // namespace platform
