#pragma once
// Window pixels to stage units, and back. The stage is stretched to fill the window on both
// axes independently, anchored at the top left, so each axis is a plain scale; or, at the
// player's choice, it keeps its own shape, as large as fits and centred between bars.
#include <vector>

#include "platform/render/geometry.h"
#include "platform/runtime/stage.h"

namespace platform {

// A window axis of zero or negative size maps to 0 on that axis instead of dividing by it.
Point windowToStage(double wx, double wy, int windowW, int windowH, int stageW = Stage::kWidth,
                    int stageH = Stage::kHeight);

enum class StageShape { Stretched, Kept };

// Where the stage lies in a window: its top left in window pixels and its scale on each axis.
struct StageFrame {
    double x = 0, y = 0;
    double scaleX = 1, scaleY = 1;
};
// A window axis of zero or negative size gives a scale of 0 on that axis.
StageFrame stageFrame(int windowW, int windowH, StageShape shape, int stageW = Stage::kWidth,
                      int stageH = Stage::kHeight);
// Through the frame; a point on the bars lies outside the stage.
Point windowToStage(double wx, double wy, const StageFrame& frame);

// Whole pixels of a picture, half-open: [x0, x1) by [y0, y1).
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int width() const { return x1 - x0; }
    int height() const { return y1 - y0; }
    bool operator==(const PixelRect&) const = default;
};

// The pixels of a picture of windowW by windowH, the stage stretched over it, that cover
// the given stage rectangles: rounded outwards with one pixel more for anti-aliasing, kept
// inside the picture, empty ones dropped, each pixel in at most one of them.
std::vector<PixelRect> stageToWindowPixels(const std::vector<Rect>& stageRects, int windowW, int windowH,
                                           int stageW = Stage::kWidth, int stageH = Stage::kHeight);
// The same through a frame: the stage's pixels only, the bars never among them.
std::vector<PixelRect> stageToWindowPixels(const std::vector<Rect>& stageRects, int windowW, int windowH,
                                           const StageFrame& frame);

}  // namespace platform
