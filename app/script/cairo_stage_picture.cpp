/*
 * Renders a session's present frame on a Cairo canvas of the stage's own size, over opaque black,
 * and either returns it as PNG data or writes it to a file.
 */
#include "app/script/stage_picture.h"

#include "app/frame_picture.h"
#include "platform/cairo/cairo_canvas.h"
#include "platform/render/renderer.h"

namespace app {
namespace {

void drawStage(Session& session, platform::CairoCanvas& canvas) {
    canvas.clear({0, 0, 0, 1});
    platform::Renderer renderer;
    drawFrame(session, renderer, canvas);
}

}  // namespace

std::optional<std::string> stagePicturePng(Session& session) {
    platform::CairoCanvas canvas(platform::Stage::kWidth, platform::Stage::kHeight);
    drawStage(session, canvas);
    return canvas.png();
}

bool writeStagePicture(Session& session, const std::filesystem::path& file) {
    platform::CairoCanvas canvas(platform::Stage::kWidth, platform::Stage::kHeight);
    drawStage(session, canvas);
    std::error_code ec;
    // A bare file name has no folder to make. A folder that cannot be made does not throw, and the
    // result is writePng's.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    return canvas.writePng(file.string());
}

}  // namespace app
