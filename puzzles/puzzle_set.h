#pragma once
// The puzzle instances of one level, as its data lists them (levels/level<k>/puzzles.json):
// which dial locks, click orders, toggle panels, symbol stops, swap grids and two-target
// items the level has. Each kind's reader checks its own instances.
#include <vector>

#include "engine/level_definition.h"
#include "platform/runtime/json_reader.h"
#include "puzzles/click_order.h"
#include "puzzles/dial_lock.h"
#include "puzzles/swap_grid.h"
#include "puzzles/symbol_stop.h"
#include "puzzles/toggle_panel.h"
#include "puzzles/two_target.h"

namespace puzzles {

struct PuzzleSet {
    std::vector<DialLock> dialLocks;
    std::vector<ClickOrder> clickOrders;
    std::vector<TogglePanel> toggles;
    std::vector<SymbolStop> symbolStops;
    std::vector<SwapGrid> swapGrids;
    std::vector<TwoTargetItem> twoTargets;

    // The instance on zoom shot N; each throws std::out_of_range where the level has none.
    const DialLock& dialLock(int zoomShot) const;
    const ClickOrder& clickOrder(int zoomShot) const;
    const TogglePanel& togglePanel(int zoomShot) const;
    const SymbolStop& symbolStop(int zoomShot) const;
    const SwapGrid& swapGrid(int zoomShot) const;
    // The two-target item with a target on zoom shot N, or null.
    const TwoTargetItem* twoTargetAt(int zoomShot) const;
};

// Reads a level's puzzle file against the level's tables; throws platform::DataError. A
// zoom shot holds one puzzle at most.
PuzzleSet readPuzzleSet(const platform::DataNode& file, const engine::LevelDefinition& tables);

}  // namespace puzzles
