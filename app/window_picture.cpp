/*
 * Works in pixels up to the clearing and in stage units after it, since the scale set last is for
 * the caller's drawing.
 */
#include "app/window_picture.h"

#include "platform/stage.h"

namespace app {

std::vector<platform::PixelRect> beginWindowPicture(platform::CairoCanvas& canvas,
                                                    const std::vector<platform::Rect>& regions) {
    std::vector<platform::PixelRect> changed = platform::stageToWindowPixels(regions, canvas.width(), canvas.height());
    canvas.clearRegions({0, 0, 0, 1}, changed);
    // 1600 by 480 pixels over the 800 by 480 stage give factors 2 and 1.
    canvas.mapStage(double(canvas.width()) / platform::Stage::kWidth,
                    double(canvas.height()) / platform::Stage::kHeight);
    return changed;
}

}  // namespace app
