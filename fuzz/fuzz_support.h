#pragma once
// What the fuzz targets share: the game's content and level tables loaded once per process,
// the steps that load a content file and draw it, and a scratch directory of their own that
// each input starts from empty.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "levels/level_catalog.h"
#include "platform/runtime/library.h"

namespace fuzz {

// The game's content (assets/) and levels; the process stops if they do not load. (Whether
// the content meets the game's names is the suite's check, not the fuzzers'.)
const platform::Library& gameLibrary();
const levels::LevelCatalog& gameLevels();

// Reads one content file's text into `library` and resolves it; false where the loader
// refuses it with a ContentError, the one refusal it may give.
bool loadContent(platform::Library& library, const std::string& text, const std::string& fileName);

// What loaded, played and drawn: the library's Root on a stage, `frames` frame passes, a tap
// in the middle, and one drawing on a small canvas (the drawing is what matters here, not
// the picture's size). A library without a Root is left at that.
void playAndDraw(const platform::Library& library, int frames);

// An empty directory for this input's files, the same path each time.
const std::filesystem::path& freshScratchDirectory();

inline std::string text(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace fuzz
