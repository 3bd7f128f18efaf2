#include "app/tools/swap_route.h"

#include <algorithm>
#include <deque>
#include <string>
#include <unordered_map>

namespace app {
namespace {

// An arrangement as a string of frames, one character a tile, to be hashed cheaply.
std::string encode(const std::vector<int>& frames) {
    std::string out;
    for (int f : frames) out.push_back(char(f));
    return out;
}

struct Step {
    std::string from;
    std::pair<int, int> swap;
};

}  // namespace

std::vector<std::pair<int, int>> shortestSwapRoute(const puzzles::SwapGrid& grid, const std::vector<int>& frames) {
    const int tiles = grid.tiles();
    if (int(frames.size()) != tiles || int(grid.goal.size()) != tiles) return {};
    const std::string start = encode(frames), goal = encode(grid.goal);
    std::vector<std::vector<int>> next(tiles + 1);
    for (int n = 1; n <= tiles; ++n) next[n] = puzzles::neighbours(grid, n);

    // Breadth first from the arrangement, each one reached remembering the swap that led to it.
    std::unordered_map<std::string, Step> reached{{start, {}}};
    std::deque<std::string> queue{start};
    bool found = start == goal;
    while (!queue.empty() && !found) {
        std::string at = std::move(queue.front());
        queue.pop_front();
        for (int a = 1; a <= tiles && !found; ++a) {
            // A plain tile cannot be the first pick.
            if (grid.plainFrame != 0 && at[a - 1] == char(grid.plainFrame)) continue;
            for (int b : next[a]) {
                if (at[a - 1] == at[b - 1]) continue;
                std::string to = at;
                std::swap(to[a - 1], to[b - 1]);
                if (!reached.emplace(to, Step{at, {a, b}}).second) continue;
                if (to == goal) {
                    found = true;
                    break;
                }
                queue.push_back(std::move(to));
            }
        }
    }
    if (!found) return {};
    std::vector<std::pair<int, int>> route;
    for (std::string at = goal; at != start;) {
        const Step& step = reached.at(at);
        route.push_back(step.swap);
        at = step.from;
    }
    std::reverse(route.begin(), route.end());
    return route;
}

}  // namespace app
