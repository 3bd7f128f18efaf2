/*
 * Converts window points to stage units and stage rectangles to whole window pixels, with the
 * stage either stretched over the window or placed by a StageFrame that may leave bars. stageFrame
 * works out that placement, and callers pass it to the overloads that take a frame. Both rectangle
 * conversions end in coveringPixels, which takes the allowed pixel bounds and a lambda scaling one
 * rectangle, then clips and cuts the results so none overlap.
 */
#include "platform/render/window_mapping.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

double scaleAxis(double value, int windowSize, int stageSize) {
    // A minimised or not yet sized window has no pixels to map from.
    if (windowSize <= 0) return 0;
    return value * stageSize / windowSize;
}

int pixelFloor(double stageValue, int windowSize, int stageSize) {
    // The clamp comes before the cast because converting a double outside the range of int is
    // undefined.
    return int(std::floor(std::clamp(stageValue * windowSize / stageSize, -1e6, 1e6)));
}

int pixelCeil(double stageValue, int windowSize, int stageSize) {
    return int(std::ceil(std::clamp(stageValue * windowSize / stageSize, -1e6, 1e6)));
}

bool overlap(const PixelRect& a, const PixelRect& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

// Splits `r` around `cut` (which overlaps it) into up to four pieces outside `cut`.
void addOutside(const PixelRect& r, const PixelRect& cut, std::vector<PixelRect>& out) {
    // The bands above and below take the full width, so the side pieces keep to the rows shared
    // with the cut and no two pieces overlap. Cutting 4..6 on both axes out of 0..10 gives two 10
    // by 4 bands and two 4 by 2 sides.
    if (r.y0 < cut.y0) out.push_back({r.x0, r.y0, r.x1, cut.y0});
    if (cut.y1 < r.y1) out.push_back({r.x0, cut.y1, r.x1, r.y1});
    const int top = std::max(r.y0, cut.y0), bottom = std::min(r.y1, cut.y1);
    if (r.x0 < cut.x0) out.push_back({r.x0, top, cut.x0, bottom});
    if (cut.x1 < r.x1) out.push_back({cut.x1, top, r.x1, bottom});
}

// Rounded outwards with a pixel more, inside the window, each pixel in one rectangle only.
template <typename ToPixels>
std::vector<PixelRect> coveringPixels(const std::vector<Rect>& stageRects, const PixelRect& bounds, ToPixels toPixels) {
    std::vector<PixelRect> result;
    for (const Rect& r : stageRects) {
        // A NaN would pass through the clamp and reach the cast to int, so such rectangles are
        // dropped first.
        if (r.empty() || !std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.w) || !std::isfinite(r.h))
            continue;
        PixelRect p = toPixels(r);
        p = {std::max(p.x0, bounds.x0), std::max(p.y0, bounds.y0), std::min(p.x1, bounds.x1), std::min(p.y1, bounds.y1)};
        if (p.x1 <= p.x0 || p.y1 <= p.y0) continue;
        // Rounding outwards can make neighbours share a row; a pixel is copied once only.
        std::vector<PixelRect> pieces{p};
        // The kept rectangles are already disjoint, and what survives being cut by each in turn
        // can join them without breaking that. A rectangle wholly covered ends with no pieces.
        for (const PixelRect& kept : result) {
            std::vector<PixelRect> next;
            for (const PixelRect& piece : pieces) {
                if (overlap(piece, kept))
                    addOutside(piece, kept, next);
                else
                    next.push_back(piece);
            }
            pieces.swap(next);
        }
        result.insert(result.end(), pieces.begin(), pieces.end());
    }
    return result;
}

int floorPixel(double v) { return int(std::floor(std::clamp(v, -1e6, 1e6))); }
int ceilPixel(double v) { return int(std::ceil(std::clamp(v, -1e6, 1e6))); }

}  // namespace

StageFrame stageFrame(int windowW, int windowH, StageShape shape, int stageW, int stageH) {
    if (windowW <= 0 || windowH <= 0 || stageW <= 0 || stageH <= 0) return {0, 0, 0, 0};
    const double scaleX = double(windowW) / stageW, scaleY = double(windowH) / stageH;
    if (shape == StageShape::Stretched) return {0, 0, scaleX, scaleY};
    // The smaller scale fits both axes. A 400 by 400 stage in a 1000 by 500 window has scales 2.5
    // and 1.25, so it is drawn 500 wide at x = 250, y = 0.
    const double scale = std::min(scaleX, scaleY);
    return {(windowW - stageW * scale) / 2, (windowH - stageH * scale) / 2, scale, scale};
}

Point windowToStage(double wx, double wy, const StageFrame& frame) {
    return {frame.scaleX > 0 ? (wx - frame.x) / frame.scaleX : 0, frame.scaleY > 0 ? (wy - frame.y) / frame.scaleY : 0};
}

std::vector<PixelRect> stageToWindowPixels(const std::vector<Rect>& stageRects, int windowW, int windowH,
                                           const StageFrame& frame) {
    // The bounds below use Stage::kWidth and Stage::kHeight, so the frame must have been made for
    // that stage size.
    if (windowW <= 0 || windowH <= 0 || frame.scaleX <= 0 || frame.scaleY <= 0) return {};
    // The stage's own pixels: the bars are drawn once, with the whole picture.
    const PixelRect stage{std::max(0, floorPixel(frame.x)), std::max(0, floorPixel(frame.y)),
                          std::min(windowW, ceilPixel(frame.x + Stage::kWidth * frame.scaleX)),
                          std::min(windowH, ceilPixel(frame.y + Stage::kHeight * frame.scaleY))};
    return coveringPixels(stageRects, stage, [&](const Rect& r) {
        return PixelRect{floorPixel(frame.x + r.x * frame.scaleX) - 1, floorPixel(frame.y + r.y * frame.scaleY) - 1,
                         ceilPixel(frame.x + r.right() * frame.scaleX) + 1,
                         ceilPixel(frame.y + r.bottom() * frame.scaleY) + 1};
    });
}

Point windowToStage(double wx, double wy, int windowW, int windowH, int stageW, int stageH) {
    return {scaleAxis(wx, windowW, stageW), scaleAxis(wy, windowH, stageH)};
}

std::vector<PixelRect> stageToWindowPixels(const std::vector<Rect>& stageRects, int windowW, int windowH, int stageW,
                                           int stageH) {
    if (windowW <= 0 || windowH <= 0 || stageW <= 0 || stageH <= 0) return {};
    return coveringPixels(stageRects, {0, 0, windowW, windowH}, [&](const Rect& r) {
        // With a 200 pixel window over a 100 unit stage, x from 10 to 15 scales to 20..30 and
        // widens to 19..31.
        return PixelRect{pixelFloor(r.x, windowW, stageW) - 1, pixelFloor(r.y, windowH, stageH) - 1,
                         pixelCeil(r.right(), windowW, stageW) + 1, pixelCeil(r.bottom(), windowH, stageH) + 1};
    });
}

}  // namespace platform
