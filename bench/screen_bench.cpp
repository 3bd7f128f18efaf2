// What the levels' heaviest screens cost: each level's busiest screen drawn warm, the
// slowest screen change of each walkthrough as a player meets it (after idling on the screen
// before), the busiest screen drawn and shown
// in a window at scale 2 and 3, and a frame in which only the countdown changed. Figures
// are read against BM_ReferenceGradientPaint of the same run, which draws no game code.
//
// Each screen is reached by playing its level's walkthrough (levels/levelN/walkthrough.scn) up to a line,
// as the scenario runner plays it.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <cairo.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/frame_picture.h"
#include "app/script/scenario_runner.h"
#include "app/script/state_queries.h"
#include "app/view_warming.h"
#include "app/window/window_picture.h"
#include "app/window/window_presenter.h"
#include "game_levels.h"
#include "platform/cairo/cairo_canvas.h"
#include "platform/render/renderer.h"
#include "platform/runtime/stage.h"

namespace {

// Where a screen is: the walkthrough line after which it is on stage (its first occurrence,
// or a later one), and how long it is left to settle after that line (0 for the first
// picture after a change).
struct ScreenPlace {
    int level;
    const char* afterLine;
    double settleMs;
    int occurrence = 1;
    bool beforeLine = false;  // the screen just before that line is played
};

// The busiest screen of each level: level 1's inspection window (the envelope), level 2's
// close-up m9 and level 3's close-up m19.
const std::map<int, ScreenPlace>& busiestScreens() {
    static const std::map<int, ScreenPlace> screens = {
        {1, {1, "expect visible level.CloseBtn == true", 1000}},
        {2, {2, "tap level.Clip2.m9", 1000}},
        {3, {3, "tap level.Clip2.m19", 1000}},
    };
    return screens;
}

// The screen change of each walkthrough whose first picture, drawn with nothing kept,
// took longest when the walkthroughs were timed line by line: level 1's toolbox opening in
// close-up m17, level 2 opening close-up m16, level 3 turning to its second wall.
const std::map<int, ScreenPlace>& slowestScreenChanges() {
    static const std::map<int, ScreenPlace> changes = {
        {1, {1, "drag 2 level.Clip3.m17.m17_1.hitMc", 0}},
        {2, {2, "tap level.Clip3.m16", 0}},
        {3, {3, "tap level.RightBtn", 0, 6}},
    };
    return changes;
}

std::filesystem::path walkthroughOf(int level) {
    return std::filesystem::path(ESCAPE_LEVELS_DIR) / ("level" + std::to_string(level)) / "walkthrough.scn";
}

const platform::Library* gameLibrary(std::string& problem) {
    static std::string loadProblem;
    static const std::unique_ptr<platform::Library> library = [] {
        auto l = std::make_unique<platform::Library>();
        try {
            l->loadDirectory(ESCAPE_ASSETS_DIR);
        } catch (const platform::ContentError& e) {
            loadProblem = e.what();
            return std::unique_ptr<platform::Library>();
        }
        if (!bench::gameLevels(loadProblem)) return std::unique_ptr<platform::Library>();
        return l;
    }();
    problem = loadProblem;
    return library.get();
}

// A level in play at one screen; empty runner and the reason when the screen cannot be reached.
struct ScreenInPlay {
    std::ostringstream out;
    std::unique_ptr<app::ScenarioRunner> runner;
    std::string problem;

    explicit ScreenInPlay(const ScreenPlace& place) {
        const platform::Library* library = gameLibrary(problem);
        if (!library) return;
        std::ifstream in(walkthroughOf(place.level));
        std::vector<std::string> lines;
        int seen = 0;
        for (std::string line; seen < place.occurrence && std::getline(in, line);) {
            lines.push_back(line);
            if (line == place.afterLine) ++seen;
        }
        if (place.beforeLine && seen == place.occurrence) lines.pop_back();
        if (seen < place.occurrence) {
            problem = walkthroughOf(place.level).string() + " has no line \"" + place.afterLine + "\" " +
                      std::to_string(place.occurrence) + " times";
            return;
        }
        if (place.settleMs > 0) lines.push_back("wait " + std::to_string(int(place.settleMs)));
        app::RunnerOptions options;
        options.levels = bench::gameLevels(problem);
        runner = std::make_unique<app::ScenarioRunner>(*library, options, out);
        if (runner->run(lines) != 0) {
            problem = "could not reach \"" + std::string(place.afterLine) + "\": " + out.str();
            runner.reset();
        }
    }
    app::Session& session() { return runner->session(); }
};

// Screens are reached once per run and kept: reaching one plays a long walkthrough.
ScreenInPlay& screenAt(const ScreenPlace& place) {
    static std::map<std::string, std::unique_ptr<ScreenInPlay>> reached;
    const std::string key = std::to_string(place.level) + (place.beforeLine ? " before " : " after ") +
                            place.afterLine + std::to_string(place.occurrence) + "+" + std::to_string(place.settleMs);
    auto& screen = reached[key];
    if (!screen) screen = std::make_unique<ScreenInPlay>(place);
    return *screen;
}

void drawWhole(app::Session& session, platform::Renderer& renderer, platform::CairoCanvas& canvas) {
    canvas.clear({0, 0, 0, 1});
    app::drawFrame(session, renderer, canvas);
    benchmark::DoNotOptimize(canvas.pixels());
    benchmark::ClobberMemory();
}

// A picture as the window draws it on a canvas of its size: only what changed since the
// last one (all of it when `whole`); the pixels that changed.
std::vector<platform::PixelRect> drawChanged(app::Session& session, app::FramePainter& painter,
                                             platform::CairoCanvas& canvas, bool whole) {
    std::vector<platform::PixelRect> changed = app::beginWindowPicture(canvas, painter.damage(session, whole));
    painter.draw(session, canvas);
    benchmark::DoNotOptimize(canvas.pixels());
    benchmark::ClobberMemory();
    return changed;
}

void BM_ReferenceGradientPaint(benchmark::State& state) {
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, platform::Stage::kWidth, platform::Stage::kHeight);
    cairo_t* cr = cairo_create(surface);
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, platform::Stage::kWidth, platform::Stage::kHeight);
    cairo_pattern_add_color_stop_rgb(gradient, 0, 0.1, 0.2, 0.6);
    cairo_pattern_add_color_stop_rgb(gradient, 1, 0.9, 0.7, 0.2);
    for (auto _ : state) {
        cairo_set_source(cr, gradient);
        cairo_paint(cr);
        cairo_surface_flush(surface);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
        benchmark::ClobberMemory();
    }
    cairo_pattern_destroy(gradient);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}
BENCHMARK(BM_ReferenceGradientPaint)->Unit(benchmark::kMillisecond);

void BM_BusiestScreen(benchmark::State& state) {
    ScreenInPlay& screen = screenAt(busiestScreens().at(int(state.range(0))));
    if (!screen.runner) return state.SkipWithError(screen.problem.c_str());
    platform::CairoCanvas canvas(platform::Stage::kWidth, platform::Stage::kHeight);
    platform::Renderer renderer;
    // Warm: what can be kept is kept.
    for (int i = 0; i < 3; ++i) drawWhole(screen.session(), renderer, canvas);
    for (auto _ : state) drawWhole(screen.session(), renderer, canvas);
}
BENCHMARK(BM_BusiestScreen)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

// The first picture after a screen change, as a player meets it: a canvas that has kept
// nothing draws the screen before the change once, then the game idles on it for half a
// second of frames (a player looks before tapping), each idle frame spending one slice
// warming, as the hosts' loop does; then the screen after the change is drawn, and timed.
void BM_FirstDrawAfterScreenChange(benchmark::State& state) {
    const ScreenPlace& change = slowestScreenChanges().at(int(state.range(0)));
    ScreenInPlay& after = screenAt(change);
    if (!after.runner) return state.SkipWithError(after.problem.c_str());
    ScreenInPlay& before = screenAt({change.level, change.afterLine, 0, change.occurrence, true});
    if (!before.runner) return state.SkipWithError(before.problem.c_str());
    const int idleFrames = before.session().stage().frameRate() / 2;
    platform::Renderer renderer;
    int warmedFrames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto canvas = std::make_unique<platform::CairoCanvas>(platform::Stage::kWidth, platform::Stage::kHeight);
        drawWhole(before.session(), renderer, *canvas);
        app::ViewWarming warming(before.session());
        warming.drewOn(*canvas);
        for (int frame = 0; frame < idleFrames && warming.warm(); ++frame) ++warmedFrames;
        state.ResumeTiming();
        drawWhole(after.session(), renderer, *canvas);
        state.PauseTiming();
        canvas.reset();
        state.ResumeTiming();
    }
    // Idle frames that still had warming to do, of the half second.
    state.counters["warming_frames"] = benchmark::Counter(double(warmedFrames) / double(state.iterations()));
}
BENCHMARK(BM_FirstDrawAfterScreenChange)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

// Level 3's close-up m19, the busiest screen of all, drawn whole at the size of a window of
// 2 or 3 times the stage and shown in it through the software renderer, on SDL's dummy
// video driver (which puts the result nowhere, so the display server's share is not in it).
void BM_FrameAtScale(benchmark::State& state) {
    ScreenInPlay& screen = screenAt(busiestScreens().at(3));
    if (!screen.runner) return state.SkipWithError(screen.problem.c_str());
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    unsetenv("ESCAPE_ACCELERATED");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return state.SkipWithError(SDL_GetError());
    std::string error;
    auto presenter = app::WindowPresenter::open(int(state.range(0)), error);
    if (!presenter) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return state.SkipWithError(error.c_str());
    }
    platform::CairoCanvas* canvas = presenter->canvas();
    if (!canvas) return state.SkipWithError(SDL_GetError());
    app::FramePainter painter;
    for (int i = 0; i < 3; ++i) drawChanged(screen.session(), painter, *canvas, true);
    for (auto _ : state) presenter->show(drawChanged(screen.session(), painter, *canvas, true));
    presenter.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_FrameAtScale)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

// Level 1's first wall with the countdown ticking: between frames only TimeTxt's text
// changes, set directly so that nothing else (the score) moves with it. Drawn as the hosts
// draw it, repainting only what changed.
void BM_TimerTickFrame(benchmark::State& state) {
    ScreenInPlay& screen = screenAt({1, "tap level.Play_level", 1000});
    if (!screen.runner) return state.SkipWithError(screen.problem.c_str());
    platform::Clip* countdown = app::findClip(screen.session(), "level.TimeTxt");
    if (!countdown) return state.SkipWithError("no level.TimeTxt on level 1's first wall");
    platform::CairoCanvas canvas(platform::Stage::kWidth, platform::Stage::kHeight);
    app::FramePainter painter;
    for (int i = 0; i < 3; ++i) drawChanged(screen.session(), painter, canvas, true);
    int seconds = 479;
    for (auto _ : state) {
        countdown->setText(std::to_string(seconds));
        seconds = seconds > 1 ? seconds - 1 : 479;
        drawChanged(screen.session(), painter, canvas, false);
    }
}
BENCHMARK(BM_TimerTickFrame)->Unit(benchmark::kMillisecond);

}  // namespace

