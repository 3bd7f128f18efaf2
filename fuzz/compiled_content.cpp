// The compiled content reader on a body of symbols sealed with a sound header, so that the
// input reaches the reader past the checksum, as a writer's fault or a crafted file would:
// it loads, or refuses with a ContentError, never anything else. What loads is written and
// read again to the same library.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "platform/runtime/compiled_content.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using platform::CompiledContent;
    const std::string file = CompiledContent::seal(fuzz::text(data, size), 0);
    platform::Library library;
    try {
        CompiledContent::read(library, file, "fuzz.content");
    } catch (const platform::ContentError&) {
        return 0;
    }
    platform::Library again;
    CompiledContent::read(again, CompiledContent::write(library, 0), "again.content");
    if (!(again == library)) std::abort();
    return 0;
}
