/*
 * Whether the source directory exists decides both if the compiled file is tested for staleness
 * and if a refusal can be recovered from; writing goes through a neighbouring file.
 */
#include "platform/content_loading.h"

#include <fstream>

#include "platform/compiled_content.h"

namespace platform {
std::optional<std::string> loadContent(Library& library, const ContentLocation& where) {
    std::error_code ec;
    // With an error code, a missing directory gives false instead of throwing.
    const bool sourcesAtHand = std::filesystem::is_directory(where.sources, ec);
    try {
        std::optional<std::uint64_t> digest;
        // Inside the try, so a failure to read the sources here also leads to the fallback below.
        if (sourcesAtHand) digest = CompiledContent::digestOf(where.sources);
        CompiledContent::read(library, CompiledContent::readFile(where.compiled), where.compiled.string(), digest);
        return std::nullopt;
    } catch (const ContentError& refused) {
        if (!sourcesAtHand) throw;
        library.loadDirectory(where.sources);
        return std::string(refused.what()) + "; loaded the content from " + where.sources.string() + " instead";
    }
}

void writeCompiledContent(const Library& library, std::uint64_t sourceDigest, const std::filesystem::path& file) {
    const std::string bytes = CompiledContent::write(library, sourceDigest);
    std::filesystem::path temporary = file;
    // Appended to the whole name: a.bin becomes a.bin.part in the same directory, so the rename
    // need not cross file systems.
    temporary += ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        // Closing flushes the buffer, so a write that fails only then still stops the rename.
        out.close();
        if (!out) throw ContentError(temporary.string() + ": cannot be written");
    }
    std::error_code ec;
    std::filesystem::rename(temporary, file, ec);
    if (ec) throw ContentError(file.string() + ": cannot be written: " + ec.message());
}

}  // namespace platform
