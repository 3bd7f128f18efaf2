#pragma once
// The clip library compiled: the symbols exactly as the JSON loader parsed and checked them,
// in a flat binary form that loads without parsing. The build writes it from assets/; the
// hosts load it at start.
//
// A file is a header (a mark, the format, four zero bytes, the digest of the sources it was
// built from, the size and checksum of what follows) and the symbols. A file that is damaged,
// of another format, without symbols or, when its sources are at hand, built from other
// sources than they are now, is refused as a whole with a ContentError; nothing of it reaches
// the library.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/runtime/library.h"

namespace platform {

class CompiledContent {
public:
    // Changes whenever the layout of the symbols changes, or what the loader makes of the
    // same JSON does.
    static constexpr std::uint32_t kFormat = 1;
    static constexpr std::size_t kHeaderSize = 40;
    // The largest compiled file that loads: the game's is under 2 MB.
    static constexpr std::uintmax_t kMaxFileBytes = 64 << 20;

    // What a content directory's sources are: the names and bytes of the files its
    // loadDirectory reads. Throws ContentError when they cannot be read.
    static std::uint64_t digestOf(const std::filesystem::path& directory);

    // The library as a compiled file that says it was built from sources of `digest`.
    static std::string write(const Library& library, std::uint64_t digest);
    // Replaces the library's symbols with a compiled file's; `name` is what messages call the
    // file. With `digest`, a file built from other sources is refused as stale. Throws
    // ContentError ("name: damaged ...", "name: stale ...", "name: holds no symbols") and leaves
    // the library as it was.
    static void read(Library& library, std::string_view bytes, const std::string& name,
                     std::optional<std::uint64_t> digest = std::nullopt);

    // The header the writer puts before a body of symbols (for tests and fuzzing: a body
    // whose damage a checksum would not catch).
    static std::string seal(std::string_view body, std::uint64_t digest);

    // A compiled file's bytes, read at once when it is a regular file of at most
    // kMaxFileBytes; throws ContentError ("file: is a directory", "file: cannot be read: ...").
    static std::string readFile(const std::filesystem::path& file);

    // The checksum the header carries for the bytes after it (also what digests are made of).
    static std::uint64_t checksum(std::string_view bytes, std::uint64_t seed = 0);
};

}  // namespace platform
