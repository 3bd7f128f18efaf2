// The shortest swap route the level analysis follows through a swap grid: as short as any,
// each swap one the grid allows (a pickable first tile, an orthogonal neighbour), ending on
// the goal.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/tools/swap_route.h"
#include "test_support.h"

namespace {

puzzles::SwapGrid grid(int rows, int columns, std::vector<int> goal, int plainFrame = 0) {
    puzzles::SwapGrid g;
    g.rows = rows;
    g.columns = columns;
    g.goal = std::move(goal);
    g.plainFrame = plainFrame;
    return g;
}

TEST(SwapRoute, IsAShortestRouteOfAllowedSwapsToTheGoal) {
    struct Case {
        const char* what;
        puzzles::SwapGrid grid;
        std::vector<int> from;
        int length;  // -1: no route
    };
    const puzzles::SwapGrid& small = test_support::levelPuzzles(3).swapGrid(25);
    const std::vector<Case> cases{
        {"already solved", grid(1, 3, {1, 2, 3}), {1, 2, 3}, 0},
        {"one swap", grid(1, 3, {1, 2, 3}), {2, 1, 3}, 1},
        {"the far ends of a row", grid(1, 3, {1, 2, 3}), {3, 2, 1}, 3},
        {"a plain tile is never picked first", grid(1, 3, {1, 5, 5}, 5), {5, 5, 1}, 2},
        {"down a column", grid(3, 1, {1, 2, 3}), {2, 3, 1}, 2},
        {"pictures the goal lacks", grid(1, 2, {1, 2}), {1, 3}, -1},
        // As short as its walkthrough, by another hand.
        {"level 3's small grid", small, small.start, 5},
    };
    for (const Case& c : cases) {
        auto route = app::shortestSwapRoute(c.grid, c.from);
        if (c.length < 0) {
            EXPECT_TRUE(route.empty()) << c.what;
            continue;
        }
        EXPECT_EQ(int(route.size()), c.length) << c.what;
        std::vector<int> at = c.from;
        for (auto [first, second] : route) {
            EXPECT_NE(at[first - 1], c.grid.plainFrame) << c.what;
            auto next = puzzles::neighbours(c.grid, first);
            EXPECT_NE(std::find(next.begin(), next.end(), second), next.end()) << c.what;
            std::swap(at[first - 1], at[second - 1]);
        }
        EXPECT_EQ(at, c.grid.goal) << c.what;
    }
}

}  // namespace
