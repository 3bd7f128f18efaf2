#pragma once
// The window's picture is drawn at the window's own resolution: on a Cairo canvas of the
// window's pixels, with the stage stretched over it by the canvas's transform, so that it
// is as sharp as the window and is shown one to one. The canvas keeps its pixels from one
// picture to the next, so only what changed is drawn again.
#include <vector>

#include "platform/cairo/cairo_canvas.h"
#include "platform/render/geometry.h"
#include "platform/render/window_mapping.h"

namespace app {

// Readies `canvas` for a picture in which `regions` (stage rectangles) changed: cleared to
// black and clipped to the pixels covering them, and mapped to the stage, stretched over
// the canvas or keeping its shape between black bars. Returns those pixels, the ones to
// show; a picture of the whole stage shows the bars too.
std::vector<platform::PixelRect> beginWindowPicture(platform::CairoCanvas& canvas,
                                                    const std::vector<platform::Rect>& regions,
                                                    platform::StageShape shape = platform::StageShape::Stretched);

}  // namespace app
