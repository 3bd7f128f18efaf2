#pragma once
// How a host gets its content at start: the file the build compiled, or the JSON it was
// compiled from when that file cannot be used.
#include <filesystem>
#include <optional>
#include <string>

#include "platform/runtime/library.h"

namespace platform {

// Where a host's content is: the compiled file and the directory of JSON it is built from.
struct ContentLocation {
    std::filesystem::path compiled;
    std::filesystem::path sources;
};

// Loads the compiled file when it is sound and, where the sources are at hand, built from
// them as they are now. Otherwise the JSON of the sources is loaded instead, with all its
// checks, and the returned note says why (a developer who changed the JSON sees the change
// at once and learns that the build is behind; a player still plays). Where there are no
// sources, as in the browser, which has only the compiled file, the compiled file's problem
// is the content error. Throws ContentError.
std::optional<std::string> loadContent(Library& library, const ContentLocation& where);

// Writes the library, loaded from `sources`, as the compiled file `file` built from them,
// through a temporary file ("file.part") synced and renamed into place, so that a build
// stopped midway leaves no half file. Throws ContentError, with the system's reason, when the
// file cannot be written (the temporary file then removed), and without writing anything when
// the library is empty or `file` exists and is not a regular file.
void writeCompiledContent(const Library& library, std::uint64_t sourceDigest, const std::filesystem::path& file);

}  // namespace platform
