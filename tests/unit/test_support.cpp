#include "test_support.h"

#include <cstdlib>

namespace test_support {

platform::Library& engineFixtureLibrary() {
    static platform::Library library = [] {
        platform::Library l;
        l.loadDirectory(std::filesystem::path(ESCAPE_TEST_FIXTURES) / "engine");
        return l;
    }();
    return library;
}

std::filesystem::path freshDataDir(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "_XXXXXX")).string();
    if (!mkdtemp(pattern.data())) return std::filesystem::temp_directory_path() / prefix;
    return pattern;
}

bool within(const platform::Clip* inner, const platform::Clip* outer) {
    for (const platform::Clip* c = inner; c; c = c->parent())
        if (c == outer) return true;
    return false;
}

}  // namespace test_support
