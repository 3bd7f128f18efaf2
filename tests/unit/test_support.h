#pragma once
// What the engine and puzzle test harnesses share: the fixture library, a fresh data
// directory per test, and whether a tap reaches a clip.
#include <filesystem>
#include <string>

#include "platform/clip.h"
#include "platform/library.h"

namespace test_support {

// The clip library of tests/fixtures/engine, loaded once.
platform::Library& engineFixtureLibrary();
// A new empty directory under the system's temporary directory.
std::filesystem::path freshDataDir(const std::string& prefix);
// Whether `inner` is `outer` or lies inside it.
bool within(const platform::Clip* inner, const platform::Clip* outer);

}  // namespace test_support
