#pragma once
// What the fuzz targets share: the game's content and level tables loaded once per process,
// and a scratch directory of their own that each input starts from empty.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/library.h"

namespace fuzz {

// The game's content (assets/) and level tables; the process stops if they do not load.
// (Whether the content meets the game's names is the suite's check, not the fuzzers'.)
const platform::Library& gameLibrary();

// An empty directory for this input's files, the same path each time.
const std::filesystem::path& freshScratchDirectory();

inline std::string text(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace fuzz
