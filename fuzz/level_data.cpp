// A level's data as the catalog reads it: the input is one JSON object holding a level's
// "tables" (tables.json) and "puzzles" (puzzles.json). It loads, or is refused with a
// DataError, the one refusal the readers may give; what loads holds to the level limits, so
// that the engine and the level analysis can honour it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/level_definition.h"
#include "engine/level_limits.h"
#include "fuzz/fuzz_support.h"
#include "platform/runtime/json_reader.h"
#include "puzzles/puzzle_set.h"

namespace {

namespace limits = engine::level_limits;

bool withinLimits(const engine::LevelDefinition& d, const puzzles::PuzzleSet& set) {
    bool ok = d.views >= 1 && d.views <= limits::kViews && d.zoomShots >= 1 && d.zoomShots <= limits::kZoomShots &&
              d.items >= 1 && d.items <= limits::kItems && d.flags >= 1 && d.flags <= limits::kFlags &&
              d.windows() <= limits::kWindows && int(d.completion.size()) == d.zoomShots + 1;
    for (int v = 1; v <= d.views; ++v)
        ok = ok && d.spotRanges[v].first == d.spotRanges[v - 1].second + 1 &&
             d.spotRanges[v].second >= d.spotRanges[v].first;
    for (int copies : d.copies) ok = ok && copies >= 1 && copies <= limits::kCopies;
    for (const auto& use : d.uses)
        ok = ok && (!use || (int(use->targets.size()) <= limits::kUseTargets &&
                             int(use->windowTargets.size()) <= limits::kUseTargets &&
                             int(use->groupFlags.size()) <= limits::kUseTargets));
    for (const puzzles::ClickOrder& order : set.clickOrders)
        ok = ok && int(order.order.size()) <= limits::kOrderTaps && order.buttons <= limits::kButtons;
    return ok;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > limits::kFileBytes) return 0;  // the catalog refuses such a file before parsing it
    try {
        const platform::Json file = platform::parseJson(fuzz::text(data, size), "level.json");
        const platform::DataNode top(file, {"level.json", ""});
        top.object({"tables", "puzzles"});
        const engine::LevelDefinition tables = engine::readLevelDefinition(top["tables"]);
        const puzzles::PuzzleSet set = puzzles::readPuzzleSet(top["puzzles"], tables);
        if (!withinLimits(tables, set)) std::abort();
    } catch (const platform::DataError&) {
    }
    return 0;
}
