// What one frame of the windowed game costs on the real content: drawing the whole stage,
// a frame pass without drawing, and start-up to the first picture. Sessions are built as
// the scenario runner builds them, with headless services and a temporary data directory.
//
// ESCAPE_BENCH_ASSETS=DIR measures another library's Root instead, without the game
// (for example tests/fixtures/runtime).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "app/frame_picture.h"
#include "app/game_factory.h"
#include "app/session.h"
#include "app/window/window_presenter.h"
#include "game_levels.h"
#include "platform/cairo/cairo_canvas.h"
#include "platform/runtime/content_loading.h"
#include "platform/headless/fixed_network.h"
#include "platform/headless/headless_services.h"
#include "platform/render/renderer.h"

namespace {

struct Content {
    std::filesystem::path directory;
    bool bare = false;
};

Content benchContent() {
    if (const char* other = std::getenv("ESCAPE_BENCH_ASSETS"); other && *other) return {other, true};
    return {ESCAPE_ASSETS_DIR, false};
}

// Loads the library as the game does at start-up: the game's content from the file the
// build compiled, another library from its JSON. None, with the reason, when it cannot be
// played; the compiled file refused is a reason too, since the JSON is not what is measured.
std::optional<std::string> loadLibrary(const Content& content, platform::Library& library) {
    try {
        if (content.bare)
            library.loadDirectory(content.directory);
        else if (auto note = platform::loadContent(library, {ESCAPE_COMPILED_CONTENT, content.directory}))
            return *note;
    } catch (const platform::ContentError& e) {
        return std::string("content error: ") + e.what();
    }
    if (content.bare) return std::nullopt;
    std::string problem;
    const levels::LevelCatalog* levels = bench::gameLevels(problem);
    if (!levels) return "level data error: " + problem;
    auto missing = library.check(app::gameContentRequirements(*levels));
    if (missing.empty()) return std::nullopt;
    return content.directory.string() + " lacks what the game needs, first: " + missing.front();
}

class TemporaryDirectory {
public:
    TemporaryDirectory() {
        std::random_device random;
        path_ = std::filesystem::temp_directory_path() /
                ("escape-bench-" + std::to_string(random()) + "-" + std::to_string(random()));
        std::filesystem::create_directories(path_);
    }
    ~TemporaryDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// A session over headless services, started: the root clip is on stage.
class HeadlessSession {
public:
    HeadlessSession(const platform::Library& library, const std::filesystem::path& dataDir, bool bare)
        : session_(library, app::SessionOptions{dataDir, platform::AdMode::Fill, bare, {}, levels()}, sound_,
                   browser_, network_) {
        session_.start();
    }
    app::Session& operator*() { return session_; }
    // The game's levels, read once: loading them is not what start-up measures here.
    static const levels::LevelCatalog* levels() {
        std::string problem;
        return bench::gameLevels(problem);
    }
    app::Session* operator->() { return &session_; }

private:
    platform::CountingSound sound_;
    platform::RecordingBrowser browser_;
    platform::FixedNetwork network_{true};
    app::Session session_;
};

// Shared across benchmarks: loading is measured on its own below.
struct Loaded {
    platform::Library library;
    std::optional<std::string> problem;
};

const Loaded& loaded() {
    static const Loaded instance = [] {
        Loaded l;
        l.problem = loadLibrary(benchContent(), l.library);
        return l;
    }();
    return instance;
}

// Two and a half seconds in, the loading screen's animation is on stage over the shell.
constexpr double kBusyScreenMs = 2500;
// A minute in, the interstitial that follows loading is up; closed, the title screen waits.
constexpr double kSettledMs = 60000;
constexpr double kAfterAdMs = 5000;

void BM_RenderBusyScreen(benchmark::State& state) {
    const Loaded& content = loaded();
    if (content.problem) return state.SkipWithError(content.problem->c_str());
    TemporaryDirectory data;
    HeadlessSession session(content.library, data.path(), benchContent().bare);
    session->stage().advanceBy(kBusyScreenMs);
    if (!session->stage().root()) return state.SkipWithError("the content has no Root symbol");
    platform::CairoCanvas canvas(platform::Stage::kWidth, platform::Stage::kHeight);
    platform::Renderer renderer;
    for (auto _ : state) {
        canvas.clear({0, 0, 0, 1});
        app::drawFrame(*session, renderer, canvas);
        benchmark::DoNotOptimize(canvas.pixels());
        benchmark::ClobberMemory();
    }
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderBusyScreen)->Unit(benchmark::kMillisecond);

// One frame pass while the loading screen animates: each session plays the second from
// 2.5 s to 3.5 s, then a fresh one takes over, outside the timing.
void BM_FramePassWithoutDrawing(benchmark::State& state) {
    const Loaded& content = loaded();
    if (content.problem) return state.SkipWithError(content.problem->c_str());
    TemporaryDirectory data;
    std::unique_ptr<HeadlessSession> session;
    const int passesPerSession = content.library.frameRate();
    int passesLeft = 0;
    for (auto _ : state) {
        if (passesLeft == 0) {
            state.PauseTiming();
            session.reset();
            session = std::make_unique<HeadlessSession>(content.library, data.path(), benchContent().bare);
            (*session)->stage().advanceBy(kBusyScreenMs);
            passesLeft = passesPerSession;
            state.ResumeTiming();
        }
        (*session)->stage().runFrames(1);
        --passesLeft;
    }
}
BENCHMARK(BM_FramePassWithoutDrawing)->Unit(benchmark::kMicrosecond);

// One frame pass with nothing moving: the title screen, waiting for Play.
void BM_FramePassSettled(benchmark::State& state) {
    const Loaded& content = loaded();
    if (content.problem) return state.SkipWithError(content.problem->c_str());
    TemporaryDirectory data;
    HeadlessSession session(content.library, data.path(), benchContent().bare);
    session->stage().advanceBy(kSettledMs);
    session->ads().closeFullScreen();
    session->stage().advanceBy(kAfterAdMs);
    for (auto _ : state) session->stage().runFrames(1);
}
BENCHMARK(BM_FramePassSettled)->Unit(benchmark::kMicrosecond);

// Handing a finished picture, drawn at the window's size, whole to a window of 1, 2 or 3
// times the stage, on SDL's dummy video driver (which puts the result nowhere, so the
// display server's share is not in it).
void BM_PresentToWindow(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return state.SkipWithError(SDL_GetError());
    std::string error;
    auto presenter = app::WindowPresenter::open(int(state.range(0)), error);
    if (!presenter) {
        SDL_Quit();
        return state.SkipWithError(error.c_str());
    }
    platform::CairoCanvas* canvas = presenter->canvas();
    if (!canvas) return state.SkipWithError(SDL_GetError());
    canvas->clear({0.1, 0.2, 0.3, 1});
    const std::vector<platform::PixelRect> whole{{0, 0, canvas->width(), canvas->height()}};
    for (auto _ : state) presenter->show(whole);
    presenter.reset();
    SDL_Quit();
}
BENCHMARK(BM_PresentToWindow)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

void BM_StartToFirstFrame(benchmark::State& state) {
    if (const Loaded& content = loaded(); content.problem) return state.SkipWithError(content.problem->c_str());
    const Content content = benchContent();
    TemporaryDirectory data;
    for (auto _ : state) {
        platform::Library library;
        benchmark::DoNotOptimize(loadLibrary(content, library));
        HeadlessSession session(library, data.path(), content.bare);
        session->stage().runFrames(1);
        // A new canvas, as the window's: its font set-up is part of the first frame.
        platform::CairoCanvas canvas(platform::Stage::kWidth, platform::Stage::kHeight);
        platform::Renderer renderer;
        canvas.clear({0, 0, 0, 1});
        app::drawFrame(*session, renderer, canvas);
        benchmark::DoNotOptimize(canvas.pixels());
    }
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace
