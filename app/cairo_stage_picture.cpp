/*
 * Draws the session's present picture once, over opaque black, and saves it as a PNG.
 */
#include "app/stage_picture.h"

#include "app/frame_picture.h"
#include "platform/cairo_canvas.h"
#include "platform/renderer.h"

namespace app {

bool writeStagePicture(Session& session, const std::filesystem::path& file) {
    platform::CairoCanvas canvas(platform::Stage::kWidth, platform::Stage::kHeight);
    canvas.clear({0, 0, 0, 1});
    platform::Renderer renderer;
    drawFrame(session, renderer, canvas);
    std::error_code ec;
    // With ec passed, a folder that cannot be made does not throw; the result is writePng's alone.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    return canvas.writePng(file.string());
}

}  // namespace app
