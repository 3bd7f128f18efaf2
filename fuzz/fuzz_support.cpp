/*
 * Gives the fuzz targets their shared data and steps. The game's own content and levels load on
 * first use and stay for the process, and a failure there aborts, since no input caused it. An
 * input's content goes through loadContent, whose refusal is an ordinary result, and then to
 * playAndDraw.
 */
#include "fuzz/fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <system_error>

#include <unistd.h>

#include "levels/level_catalog.h"
#include "platform/cairo/cairo_canvas.h"
#include "platform/render/renderer.h"
#include "platform/runtime/stage.h"

namespace fuzz {

const platform::Library& gameLibrary() {
    static const platform::Library* library = [] {
        auto* l = new platform::Library;
        std::string error;
        try {
            l->loadDirectory(ESCAPE_ASSETS_DIR);
        } catch (const platform::ContentError& e) {
            error = e.what();
        }
        if (!error.empty()) {
            std::fprintf(stderr, "fuzz: the game's own content does not load: %s\n", error.c_str());
            std::abort();
        }
        return l;
    }();
    return *library;
}

const levels::LevelCatalog& gameLevels() {
    static const levels::LevelCatalog* catalog = [] {
        std::string error;
        std::optional<levels::LevelCatalog> loaded = levels::LevelCatalog::loadGameLevels(error);
        if (!loaded) {
            std::fprintf(stderr, "fuzz: the game's own levels do not load: %s\n", error.c_str());
            std::abort();
        }
        // Kept to the process's end, as the library is: no exit-time destruction to run.
        return new levels::LevelCatalog(std::move(*loaded));
    }();
    return *catalog;
}

bool loadContent(platform::Library& library, const std::string& text, const std::string& fileName) {
    // Only a ContentError counts as refusal; any other exception passes through to the fuzzer as a
    // crash.
    try {
        library.loadText(text, fileName);
        library.resolve();
    } catch (const platform::ContentError&) {
        return false;
    }
    return true;
}

void playAndDraw(const platform::Library& library, int frames) {
    platform::Stage stage(library);
    auto root = stage.instantiate("Root", "root");
    if (!root) return;
    stage.setRoot(root);
    stage.runFrames(frames);
    // Press and release at one point make the tap, which happens even when frames is 0.
    stage.pointerPress({400, 240});
    stage.pointerRelease({400, 240});
    // An eighth of each side leaves about a sixty-fourth of the pixels to fill.
    platform::CairoCanvas canvas(platform::Stage::kWidth / 8, platform::Stage::kHeight / 8);
    platform::Renderer renderer;
    renderer.render(*stage.root(), canvas);
}

const std::filesystem::path& freshScratchDirectory() {
    // One directory per process, so parallel fuzzing jobs keep apart; removed at exit.
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("escape-fuzz-" + std::to_string(getpid()));
        // atexit takes a plain function pointer, so the lambda can capture nothing and builds the
        // path again from the process id.
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(std::filesystem::temp_directory_path() /
                                            ("escape-fuzz-" + std::to_string(getpid())),
                                        ec);
        });
        return d;
    }();
    // This part runs on every call, unlike the initializer above, so files from an earlier call
    // are gone after it.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir, ec);
    return dir;
}

}  // namespace fuzz
