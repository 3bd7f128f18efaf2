// The scenario runner on any script, played through the real game: every line runs, or the
// script is refused with "error line N", never anything else.
//
// Two kinds of line are kept out before the run, because they are not the parser's faults:
// `shot FILE` writes a picture into the folder the fuzzer runs in, and in-range waits add up to game
// time the virtual clock really plays (a `wait 2000000000` is 23 days of frame passes).
// Numbers beyond what the runner holds stay in: refusing those is the runner's job.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "app/script/scenario_runner.h"
#include "fuzz/fuzz_support.h"

namespace {

constexpr double kMaxGameMs = 120000;  // for the whole script
constexpr double kFrameMs = 1000.0 / 30;
constexpr double kDefaultWithinMs = 10000;
constexpr int kMaxRestarts = 4;        // each one starts the game anew

// The words of a line as the runner splits them.
std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

// The game time a number asks for, or 0 for one the runner cannot hold as a whole number
// of milliseconds (it refuses those, or should).
double playable(const std::string& word, double unitMs) {
    char* end = nullptr;
    double v = std::strtod(word.c_str(), &end);
    if (end == word.c_str() || !std::isfinite(v) || v <= 0 || v > std::numeric_limits<int>::max()) return 0;
    return v * unitMs;
}

// Whether the script is fit for a fuzzing run, as above.
bool fitForRun(const std::vector<std::string>& lines) {
    double gameMs = 0;
    int restarts = 0;
    for (const std::string& line : lines) {
        auto w = words(line);
        if (w.empty() || w[0][0] == '#') continue;
        if (w[0] == "shot") return false;
        if (w[0] == "restart" && ++restarts > kMaxRestarts) return false;
        if (w[0] == "wait" && w.size() > 1) gameMs += playable(w[1], 1);
        if (w[0] == "frames" && w.size() > 1) gameMs += playable(w[1], kFrameMs);
        if (w[0] == "drag") gameMs += 60 * kFrameMs;
        if (w[0] == "until")
            gameMs += w.size() > 2 && w[w.size() - 2] == "within" ? playable(w.back(), 1) : kDefaultWithinMs;
        if (gameMs > kMaxGameMs) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const platform::Library& library = fuzz::gameLibrary();
    std::vector<std::string> lines;
    std::istringstream in(fuzz::text(data, size));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    if (!fitForRun(lines)) return -1;  // not kept in the corpus

    app::RunnerOptions options;
    options.dataDir = fuzz::freshScratchDirectory();
    options.levels = &fuzz::gameLevels();
    std::ostringstream out;
    app::ScenarioRunner runner(library, options, out);
    runner.run(lines);
    return 0;
}
