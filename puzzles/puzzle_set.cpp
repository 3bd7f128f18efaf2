#include "puzzles/puzzle_set.h"

#include <map>
#include <stdexcept>

#include "puzzles/puzzle_data.h"

namespace puzzles {
namespace {

template <class Puzzle>
const Puzzle& onZoomShot(const std::vector<Puzzle>& puzzles, int zoomShot, const char* kind) {
    for (const Puzzle& p : puzzles)
        if (p.zoomShot == zoomShot) return p;
    throw std::out_of_range(std::string("no ") + kind + " on zoom shot " + std::to_string(zoomShot));
}

// The zoom shots the level's puzzles hold so far, each with the entry that holds it.
using Claims = std::map<int, platform::Place>;

void claim(Claims& taken, int zoomShot, const platform::DataNode& entry, const platform::DataNode& reportAt) {
    if (auto [at, fresh] = taken.emplace(zoomShot, entry.place()); !fresh)
        reportAt.fail("zoom shot " + std::to_string(zoomShot) + " already holds " + at->second.path);
}

// A puzzle claims its own zoom shot, a second claim reported at its "zoomShot"; a two-target
// item claims both targets', a second claim reported at the item.
template <class Puzzle>
void claimZoomShots(const Puzzle& p, const platform::DataNode& entry, Claims& taken) {
    claim(taken, p.zoomShot, entry, entry["zoomShot"]);
}
void claimZoomShots(const TwoTargetItem& t, const platform::DataNode& entry, Claims& taken) {
    for (int zoomShot : {t.first.zoomShot, t.second.zoomShot}) claim(taken, zoomShot, entry, entry);
}

// Reads the instances of one kind, each on zoom shots no other puzzle holds.
template <class Puzzle, class Reader>
std::vector<Puzzle> readKind(const platform::DataNode& file, const char* key, const PuzzleLevel& level, Reader read,
                             Claims& taken) {
    std::vector<Puzzle> out;
    if (!file.has(key)) return out;
    for (const platform::DataNode& v : file[key].list()) {
        out.push_back(read(v, level));
        claimZoomShots(out.back(), v, taken);
    }
    return out;
}

}  // namespace

const DialLock& PuzzleSet::dialLock(int zoomShot) const { return onZoomShot(dialLocks, zoomShot, "dial lock"); }
const ClickOrder& PuzzleSet::clickOrder(int zoomShot) const { return onZoomShot(clickOrders, zoomShot, "click order"); }
const TogglePanel& PuzzleSet::togglePanel(int zoomShot) const { return onZoomShot(toggles, zoomShot, "toggle panel"); }
const SymbolStop& PuzzleSet::symbolStop(int zoomShot) const { return onZoomShot(symbolStops, zoomShot, "symbol stop"); }
const SwapGrid& PuzzleSet::swapGrid(int zoomShot) const { return onZoomShot(swapGrids, zoomShot, "swap grid"); }

const TwoTargetItem* PuzzleSet::twoTargetAt(int zoomShot) const {
    for (const TwoTargetItem& t : twoTargets)
        if (t.target(zoomShot)) return &t;
    return nullptr;
}

PuzzleSet readPuzzleSet(const platform::DataNode& file, const engine::LevelDefinition& tables) {
    file.object({"comment", "roomLook", "dialDelayMs", "orderGlow", "dialLocks", "clickOrders", "toggles",
                 "symbolStops", "swapGrids", "twoTargets"},
                "an object of puzzle instances");
    PuzzleLevel level;
    level.tables = &tables;
    level.roomLookForm = readRoomLookForm(file["roomLook"]);
    // The settings a kind shares are needed where the level has that kind.
    if (file.has("dialLocks")) level.dialDelayMs = file["dialDelayMs"].number();
    if (file.has("clickOrders")) level.orderGlow = readGlow(file["orderGlow"]);

    Claims taken;
    PuzzleSet set;
    set.dialLocks = readKind<DialLock>(file, "dialLocks", level, readDialLock, taken);
    set.clickOrders = readKind<ClickOrder>(file, "clickOrders", level, readClickOrder, taken);
    set.toggles = readKind<TogglePanel>(file, "toggles", level, readTogglePanel, taken);
    set.symbolStops = readKind<SymbolStop>(file, "symbolStops", level, readSymbolStop, taken);
    set.swapGrids = readKind<SwapGrid>(file, "swapGrids", level, readSwapGrid, taken);
    set.twoTargets = readKind<TwoTargetItem>(file, "twoTargets", level, readTwoTargetItem, taken);
    return set;
}

}  // namespace puzzles
