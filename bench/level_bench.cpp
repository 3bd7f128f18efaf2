// What a frame costs in the busiest place of level 1: the fourth wall, most of its
// spots on screen, an icon in the panel and a drag proxy trailing the finger.
#include <benchmark/benchmark.h>

#include <sstream>

#include "allocation_counter.h"
#include "app/frame_picture.h"
#include "app/script/scenario_runner.h"
#include "game_levels.h"
#include "platform/cairo/cairo_canvas.h"
#include "platform/render/renderer.h"

namespace {

// Reaches the fourth wall once, in the constructor; a failure is kept in `problem`, which callers
// must find empty before using session(), since `runner` may be null. Members are destroyed in
// reverse order, so `runner` goes before the `out` and `library` it was built on.
struct LevelInPlay {
    platform::Library library;
    std::ostringstream out;
    std::unique_ptr<app::ScenarioRunner> runner;
    std::string problem;

    LevelInPlay() {
        try {
            library.loadDirectory(ESCAPE_ASSETS_DIR);
        } catch (const platform::ContentError& e) {
            problem = e.what();
            return;
        }
        app::RunnerOptions options;
        // Overwrites `problem` either way: empty on success, the reason on failure.
        options.levels = bench::gameLevels(problem);
        if (!options.levels) return;
        runner = std::make_unique<app::ScenarioRunner>(library, options, out);
        // The script ends on a press and a move with no release, so the icon is still being
        // dragged when the benchmarks start.
        int status = runner->run({"wait 6000", "ad close", "wait 2000", "tap play_btn", "tap next_btns", "tap L1",
                                  "wait 3000", "tap level.Play_level", "tap level.Clip1.obj14_0", "wait 600",
                                  "tap level.RightBtn", "tap level.RightBtn", "tap level.RightBtn",
                                  "expect viewframe == 5", "press level.PAN_MC.CONT_MC.md14", "move 300 200"});
        if (status != 0) problem = "could not reach the fourth wall: " + out.str();
    }
    app::Session& session() { return runner->session(); }
};

// Built on the first call and shared, so the script is not replayed for each benchmark; frames run
// by one benchmark carry over to the next.
LevelInPlay& level() {
    static LevelInPlay instance;
    return instance;
}

void BM_RenderLevelWall(benchmark::State& state) {
    LevelInPlay& l = level();
    if (!l.problem.empty()) return state.SkipWithError(l.problem.c_str());
    platform::CairoCanvas canvas(platform::Stage::kWidth, platform::Stage::kHeight);
    // Canvas and renderer outlive the loop, so anything they keep between frames is reused.
    platform::Renderer renderer;
    for (auto _ : state) {
        canvas.clear({0, 0, 0, 1});
        app::drawFrame(l.session(), renderer, canvas);
        benchmark::DoNotOptimize(canvas.pixels());
    }
}
BENCHMARK(BM_RenderLevelWall)->Unit(benchmark::kMillisecond);

void BM_FramePassInLevelWithDrag(benchmark::State& state) {
    LevelInPlay& l = level();
    if (!l.problem.empty()) return state.SkipWithError(l.problem.c_str());
    platform::Stage& stage = l.session().stage();
    std::size_t before = bench::allocations();
    for (auto _ : state) stage.runFrames(1);
    // Mean over the timed passes: 300 allocations in 100 passes give 3. The floor of 1 prevents
    // division by zero.
    state.counters["allocations/pass"] =
        double(bench::allocations() - before) / double(std::max<benchmark::IterationCount>(1, state.iterations()));
}
BENCHMARK(BM_FramePassInLevelWithDrag)->Unit(benchmark::kMicrosecond);

}  // namespace
