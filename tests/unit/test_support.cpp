/*
 * Loads the shared test data on first use and hands out references to it, so suites in one process
 * work on the same objects. Level data is read only after loadLevelCatalog, which keeps the error
 * text of its single attempt and throws it again on later calls. The directory and clip helpers
 * keep no state.
 */
#include "test_support.h"

#include <cstdlib>
#include <stdexcept>

#include "levels/level_catalog.h"

namespace test_support {

platform::Library& engineFixtureLibrary() {
    static platform::Library library = [] {
        platform::Library l;
        l.loadDirectory(std::filesystem::path(ESCAPE_TEST_FIXTURES) / "engine");
        return l;
    }();
    return library;
}

void loadLevelCatalog() {
    static const std::string error = [] {
        std::string e;
        return levels::loadLevelCatalog(e) ? std::string() : e;
    }();
    if (!error.empty()) throw std::runtime_error(error);
}

platform::Library& gameLibrary() {
    static platform::Library library = [] {
        platform::Library l;
        l.loadDirectory(ESCAPE_ASSETS_DIR);
        return l;
    }();
    loadLevelCatalog();
    return library;
}

const engine::LevelDefinition& levelTables(int level) {
    loadLevelCatalog();
    const engine::LevelDefinition* tables = levels::levelDefinition(level);
    if (!tables) throw std::out_of_range("the catalog has no level " + std::to_string(level));
    return *tables;
}

const puzzles::PuzzleSet& levelPuzzles(int level) {
    loadLevelCatalog();
    return levels::levelPuzzles(level);
}

std::filesystem::path freshDataDir(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "_XXXXXX")).string();
    // mkdtemp creates the directory and writes its unique name over the six X's in the string
    // itself, which is why pattern is what gets returned.
    if (!mkdtemp(pattern.data())) return std::filesystem::temp_directory_path() / prefix;
    return pattern;
}

bool within(const platform::Clip* inner, const platform::Clip* outer) {
    for (const platform::Clip* c = inner; c; c = c->parent())
        if (c == outer) return true;
    return false;
}

}  // namespace test_support
