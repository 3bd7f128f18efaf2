// Path data on its own: the input is the text of one shape's "path", in a symbol that the
// loader reads, resolves, builds and draws. Refusal is a ContentError, in time linear in
// the length of the path.
#include <cstddef>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    nlohmann::json shape = nlohmann::json::object();
    shape["path"] = fuzz::text(data, size);
    shape["fill"] = "#336699";
    shape["stroke"] = "#000000";
    nlohmann::json file = nlohmann::json::object();
    file["symbols"]["Root"]["shapes"] = nlohmann::json::array({shape});
    std::string text;
    try {
        text = file.dump();
    } catch (const nlohmann::json::exception&) {
        return 0;  // not UTF-8: no content file can hold it
    }
    platform::Library library;
    if (fuzz::loadContent(library, text, "path.json")) fuzz::playAndDraw(library, 0);
    return 0;
}
