#pragma once
// What the engine and puzzle test harnesses share: the fixture library, the game's level
// data, a fresh data directory per test, and whether a tap reaches a clip; and the small
// helpers more than one test file reads files, lines and pictures with.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/script/scenario_runner.h"
#include "engine/level_definition.h"
#include "levels/level_catalog.h"
#include "platform/runtime/clip.h"
#include "platform/runtime/library.h"
#include "puzzles/puzzle_set.h"

namespace platform {
class CairoCanvas;
}

namespace test_support {

// The clip library of tests/fixtures/engine, loaded once.
platform::Library& engineFixtureLibrary();
// The game's level catalog (levels/), loaded once and kept to the process's end; throws what
// it reports if it cannot load.
const levels::LevelCatalog& levelCatalog();
// Runner options for the game on its own levels; what a test sets besides is its own.
app::RunnerOptions gameRunnerOptions();
// The game's own content (assets/) with its level catalog, loaded once for every suite
// that plays the real game; throws what either reports if it cannot load.
platform::Library& gameLibrary();
// A level's tables as the catalog read them.
const engine::LevelDefinition& levelTables(int level);
// A level's walkthrough scenario (levels/levelN/walkthrough.scn), which the hint pages play.
std::filesystem::path walkthroughScript(int level);
// A level's puzzle instances as the catalog read them.
const puzzles::PuzzleSet& levelPuzzles(int level);
// Every instance of one kind over the game's levels, in level order.
template <class Puzzle>
std::vector<Puzzle> everyPuzzle(std::vector<Puzzle> puzzles::PuzzleSet::*kind) {
    std::vector<Puzzle> out;
    for (int level = 1; level <= levelCatalog().count(); ++level)
        for (const Puzzle& p : levelPuzzles(level).*kind) out.push_back(p);
    return out;
}
// A parameterised puzzle test's name for its instance: the instance's name, spaces as
// underscores (gtest takes letters, digits and underscores only).
struct PuzzleCaseName {
    template <class ParamInfo>
    std::string operator()(const ParamInfo& info) const {
        std::string name = info.param.name();
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    }
};
// A new empty directory under the system's temporary directory.
std::filesystem::path freshDataDir(const std::string& prefix);
// Whether `inner` is `outer` or lies inside it.
bool within(const platform::Clip* inner, const platform::Clip* outer);

// The whole of a file, read as bytes; empty when it cannot be read.
std::string contentOf(const std::filesystem::path& file);
// A text's lines, without their line ends.
std::vector<std::string> linesOf(const std::string& text);
// A JSON list of `count` copies of `element`, for the counts a level may not exceed.
std::string listOf(int count, const std::string& element);
// The largest difference of one channel between two canvases of one size, out of 255.
int largestDifference(const platform::CairoCanvas& a, const platform::CairoCanvas& b);

}  // namespace test_support
