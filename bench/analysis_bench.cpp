// How long the level analysis takes to prove each level, and how many states a second it
// plays: each level must be proved within its 60 s budget.
#include <benchmark/benchmark.h>

#include "app/tools/level_analysis.h"
#include "game_levels.h"

namespace {

struct Content {
    platform::Library library;
    const levels::LevelCatalog* levels = nullptr;
    std::string problem;

    Content() {
        try {
            library.loadDirectory(ESCAPE_ASSETS_DIR);
        } catch (const platform::ContentError& e) {
            problem = e.what();
            return;
        }
        levels = bench::gameLevels(problem);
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
        app::LevelAnalysis analysis = app::analyseLevel(c.library, *c.levels, level);
        if (!analysis.complete) return state.SkipWithError("the search ran out of its budget");
        states += analysis.states;
        seconds += analysis.seconds;
    }
    state.counters["states"] = states / double(state.iterations());
    state.counters["states_per_s"] = seconds > 0 ? states / seconds : 0;
}
// One run per level of the catalog.
void EachLevel(benchmark::internal::Benchmark* b) {
    std::string problem;
    const levels::LevelCatalog* levels = bench::gameLevels(problem);
    for (int level = 1; levels && level <= levels->count(); ++level) b->Arg(level);
}

BENCHMARK(BM_AnalyseLevel)->Apply(EachLevel)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
