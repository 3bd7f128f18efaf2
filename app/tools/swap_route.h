#pragma once
// The shortest way to solve a swap grid from a given arrangement, from the grid's own tables
// (its goal, its neighbour table, its plain frame): the level analysis explores a grid only
// along such a route, as its output says.
#include <utility>
#include <vector>

#include "puzzles/swap_grid.h"

namespace app {

// A shortest sequence of swaps (first pick, second pick; tiles from 1) from `frames` (a
// picture frame per tile) to the grid's goal; empty when `frames` is the goal or no sequence
// reaches it.
std::vector<std::pair<int, int>> shortestSwapRoute(const puzzles::SwapGrid& grid, const std::vector<int>& frames);

}  // namespace app
