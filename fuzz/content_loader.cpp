// The content loader on one clip library file: it loads, or refuses with a ContentError,
// never anything else. What loads is checked against the game's names, then played for a
// few frames and drawn, as the runner's bare mode would.
#include <cstddef>
#include <cstdint>

#include "app/game_factory.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const auto requirements = [] {
        return app::gameContentRequirements(fuzz::gameLevels());
    }();
    platform::Library library;
    if (!fuzz::loadContent(library, fuzz::text(data, size), "fuzz.json")) return 0;
    library.check(requirements);
    fuzz::playAndDraw(library, 3);
    return 0;
}
