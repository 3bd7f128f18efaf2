/*
 * Turns the stage rectangles that changed into window pixels, blacks those out on the canvas and
 * sets the stage-to-window transform, so the caller can draw in stage coordinates and then show
 * just the returned pixels.
 */
#include "app/window/window_picture.h"

#include <algorithm>

#include "platform/render/picture_damage.h"

#include "platform/runtime/stage.h"

namespace app {

std::vector<platform::PixelRect> beginWindowPicture(platform::CairoCanvas& canvas,
                                                    const std::vector<platform::Rect>& regions,
                                                    platform::StageShape shape) {
    if (shape == platform::StageShape::Stretched) {
        std::vector<platform::PixelRect> changed =
            platform::stageToWindowPixels(regions, canvas.width(), canvas.height());
        canvas.clearRegions({0, 0, 0, 1}, changed);
        // The axes scale independently: a canvas twice the stage's width but only as high gets 2
        // and 1, so the picture fills it without bars.
        canvas.mapStage(double(canvas.width()) / platform::Stage::kWidth,
                        double(canvas.height()) / platform::Stage::kHeight);
        return changed;
    }
    const platform::StageFrame frame = platform::stageFrame(canvas.width(), canvas.height(), shape);
    std::vector<platform::PixelRect> changed = platform::stageToWindowPixels(regions, canvas.width(), canvas.height(), frame);
    // One rectangle must cover the stage by itself; two halves that only cover it together, or an
    // empty list, count as a partial change and leave the bars untouched.
    const bool whole = std::any_of(regions.begin(), regions.end(), [](const platform::Rect& r) {
        const platform::Rect& stage = platform::PictureDamage::kWholeStage;
        return r.x <= stage.x && r.y <= stage.y && r.right() >= stage.right() && r.bottom() >= stage.bottom();
    });
    if (whole) {
        // The bars are black, cleared with the picture; the stage is clipped to its own pixels.
        canvas.clear({0, 0, 0, 1});
        // The returned pixels are wider than the cleared stage area here, because the bars must
        // reach the window too.
        changed.assign(1, {0, 0, canvas.width(), canvas.height()});
        canvas.clearRegions({0, 0, 0, 1}, platform::stageToWindowPixels(regions, canvas.width(), canvas.height(), frame));
    } else {
        canvas.clearRegions({0, 0, 0, 1}, changed);
    }
    canvas.mapStage(frame.scaleX, frame.scaleY, frame.x, frame.y);
    return changed;
}

}  // namespace app
