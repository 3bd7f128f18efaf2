// How long the level analysis takes to prove each level, and how many states a second it
// plays: each level must be proved within its 60 s budget.
#include <benchmark/benchmark.h>

#include "app/level_analysis.h"
#include "levels/level_catalog.h"

namespace {

struct Content {
    platform::Library library;
    std::string problem;

    Content() {
        try {
            library.loadDirectory(ESCAPE_ASSETS_DIR);
        } catch (const platform::ContentError& e) {
            problem = e.what();
            return;
        }
        if (levels::loadLevelCatalog(problem)) problem.clear();
    }
};

Content& content() {
    static Content instance;
    return instance;
}

void BM_AnalyseLevel(benchmark::State& state) {
    Content& c = content();
    if (!c.problem.empty()) return state.SkipWithError(c.problem.c_str());
    const int level = int(state.range(0));
    double states = 0, seconds = 0;
    for (auto _ : state) {
        app::LevelAnalysis analysis = app::analyseLevel(c.library, level);
        if (!analysis.complete) return state.SkipWithError("the search ran out of its budget");
        states += analysis.states;
        seconds += analysis.seconds;
    }
    state.counters["states"] = states / double(state.iterations());
    state.counters["states_per_s"] = seconds > 0 ? states / seconds : 0;
}
BENCHMARK(BM_AnalyseLevel)->DenseRange(1, 3)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
