// The content loader on one clip library file: it loads, or refuses with a ContentError,
// never anything else. What loads is checked against the game's names, then played for a
// few frames and drawn, as the runner's bare mode would.
#include <cstddef>
#include <cstdint>

#include "app/game_factory.h"
#include "fuzz/fuzz_support.h"
#include "platform/cairo_canvas.h"
#include "platform/renderer.h"
#include "platform/stage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const auto requirements = [] {
        fuzz::gameLibrary();  // the level tables the requirements come from
        return app::gameContentRequirements();
    }();
    platform::Library library;
    try {
        library.loadText(fuzz::text(data, size), "fuzz.json");
        library.resolve();
    } catch (const platform::ContentError&) {
        return 0;
    }
    library.check(requirements);

    platform::Stage stage(library);
    auto root = stage.instantiate("Root", "root");
    if (!root) return 0;
    stage.setRoot(root);
    stage.runFrames(3);
    stage.pointerPress({400, 240});
    stage.pointerRelease({400, 240});
    // A small canvas: the drawing is what matters here, not the picture's size.
    platform::CairoCanvas canvas(platform::Stage::kWidth / 8, platform::Stage::kHeight / 8);
    platform::Renderer renderer;
    renderer.render(*stage.root(), canvas);
    return 0;
}
