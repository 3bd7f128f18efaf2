/*
 * Loads the content and level data the test suites share, and adds small helpers for files, text,
 * clips and pictures. Both libraries and the catalog are function-local statics: the first call
 * builds one, and later calls return the same object. Level tables, puzzle sets and runner options
 * all come from the one catalog, so a failed load reaches the caller as an exception from
 * whichever of them it asks.
 */
#include "test_support.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "levels/level_catalog.h"
#include "platform/cairo/cairo_canvas.h"

namespace test_support {

platform::Library& engineFixtureLibrary() {
    static platform::Library library = [] {
        platform::Library l;
        l.loadDirectory(std::filesystem::path(ESCAPE_TEST_FIXTURES) / "engine");
        return l;
    }();
    return library;
}

const levels::LevelCatalog& levelCatalog() {
    static std::string error;
    // Never destroyed: suites keep games made from it in statics of their own, which go at exit
    // in an order no one chooses.
    static const levels::LevelCatalog* catalog = [] {
        std::optional<levels::LevelCatalog> loaded = levels::LevelCatalog::loadGameLevels(error);
        return loaded ? new levels::LevelCatalog(std::move(*loaded)) : nullptr;
    }();
    // A failed load is remembered as well: the null pointer counts as initialised, so every later
    // call throws the same text without loading again.
    if (!catalog) throw std::runtime_error(error);
    return *catalog;
}

app::RunnerOptions gameRunnerOptions() {
    app::RunnerOptions options;
    options.levels = &levelCatalog();
    return options;
}

platform::Library& gameLibrary() {
    static platform::Library library = [] {
        platform::Library l;
        l.loadDirectory(ESCAPE_ASSETS_DIR);
        return l;
    }();
    // Called only for its exception, so a suite that asks for the content also learns that the
    // level data did not load.
    levelCatalog();
    return library;
}

const engine::LevelDefinition& levelTables(int level) { return levelCatalog().tables(level); }

const puzzles::PuzzleSet& levelPuzzles(int level) { return levelCatalog().puzzles(level); }

std::filesystem::path walkthroughScript(int level) {
    return std::filesystem::path(ESCAPE_LEVELS_DIR) / ("level" + std::to_string(level)) / "walkthrough.scn";
}

std::filesystem::path freshDataDir(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "_XXXXXX")).string();
    // mkdtemp replaces the six X in place, so it needs a writable string, which afterwards names
    // the directory it made.
    if (!mkdtemp(pattern.data())) return std::filesystem::temp_directory_path() / prefix;
    return pattern;
}

bool within(const platform::Clip* inner, const platform::Clip* outer) {
    // Starts at the clip itself, so a clip is within itself; a null on either side gives false.
    for (const platform::Clip* c = inner; c; c = c->parent())
        if (c == outer) return true;
    return false;
}

std::string contentOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // Empty lines inside the text are kept, but a final line end adds none: "a\n\nb\n" gives "a",
    // "" and "b".
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string listOf(int count, const std::string& element) {
    std::string out = "[";
    for (int i = 0; i < count; ++i) out += (i ? ", " : "") + element;
    return out + "]";
}

int largestDifference(const platform::CairoCanvas& a, const platform::CairoCanvas& b) {
    int largest = 0;
    // The bounds come from the first canvas, four bytes to a pixel, while each canvas finds its
    // rows by its own stride.
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < 4 * a.width(); ++x)
            largest = std::max(largest, std::abs(int(a.pixels()[y * a.stride() + x]) - int(b.pixels()[y * b.stride() + x])));
    return largest;
}

}  // namespace test_support
