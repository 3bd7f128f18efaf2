// What loading content costs: one file holding one long drawn outline, as an artist's
// traced scribble would be, and the whole game's library from its JSON and compiled.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/runtime/content_loading.h"
#include "platform/runtime/library.h"

namespace {

// A file with one symbol whose path has `points` line segments after its start.
std::string fileWithLongPath(int points) {
    std::string d = "M 0 0";
    for (int i = 1; i <= points; ++i)
        d += " L " + std::to_string(i % 800) + "." + std::to_string(i % 10) + "," + std::to_string(i / 800 % 480);
    return R"({"symbols": {"Scribble": {"shapes": [{"path": ")" + d + R"(", "stroke": "#000"}]}}})";
}

void BM_LoadLongPath(benchmark::State& state) {
    const int points = int(state.range(0));
    const std::string text = fileWithLongPath(points);
    for (auto _ : state) {
        platform::Library library;
        library.loadText(text, "scribble.json");
        benchmark::DoNotOptimize(library.find("Scribble"));
    }
    state.SetItemsProcessed(state.iterations() * points);
    state.SetBytesProcessed(state.iterations() * std::int64_t(text.size()));
}
BENCHMARK(BM_LoadLongPath)->Arg(1000)->Arg(100000)->Arg(400000)->Unit(benchmark::kMillisecond);

void BM_LoadGameContent(benchmark::State& state) {
    for (auto _ : state) {
        platform::Library library;
        try {
            library.loadDirectory(ESCAPE_ASSETS_DIR);
        } catch (const platform::ContentError& e) {
            return state.SkipWithError(e.what());
        }
        benchmark::DoNotOptimize(library.size());
    }
}
BENCHMARK(BM_LoadGameContent)->Unit(benchmark::kMillisecond);

// The same content as the hosts load it: the file the build compiled, checked against the
// JSON it was built from.
void BM_LoadCompiledContent(benchmark::State& state) {
    for (auto _ : state) {
        platform::Library library;
        try {
            if (auto note = platform::loadContent(library, {ESCAPE_COMPILED_CONTENT, ESCAPE_ASSETS_DIR}))
                return state.SkipWithError(note->c_str());
        } catch (const platform::ContentError& e) {
            return state.SkipWithError(e.what());
        }
        benchmark::DoNotOptimize(library.size());
    }
}
BENCHMARK(BM_LoadCompiledContent)->Unit(benchmark::kMillisecond);

}  // namespace
