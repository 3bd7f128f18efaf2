// Swap grids: neighbours, the slide and the exchange of pictures after both slides, the
// deselect rules of each grid, the plain tiles of the 5 by 5 grid, the solve tested only
// after a swap, a piece dragged onto a neighbour as the same swap in one gesture, and a
// shortest solution of each grid played through the real puzzle, by taps and by drags.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <queue>
#include <string>

#include "puzzle_bench.h"
#include "test_support.h"
#include "puzzles/swap_grid.h"

namespace puzzles {
// It has to stand in the namespace of SwapGrid, outside the test namespace, for GoogleTest to find
// it by argument-dependent lookup.
void PrintTo(const SwapGrid& g, std::ostream* os) { *os << g.name(); }
}  // namespace puzzles

namespace puzzle_test {
namespace {

using platform::PointerEventType;
using puzzles::SwapGrid;

// The two grids named by zoom shot: 19 has five columns and plain tiles, 25 has two rows of three.
// Tests with fixed tile numbers use these, and the parameterised ones take their numbers from the
// grid.
const SwapGrid& bigGrid() { return test_support::levelPuzzles(3).swapGrid(19); }
const SwapGrid& smallGrid() { return test_support::levelPuzzles(3).swapGrid(25); }

TEST(SwapGridNeighbours, AreTheTilesAboveLeftRightAndBelowInTheSameRowsAndColumns) {
    struct Case {
        const SwapGrid* grid;
        int tile;
        std::vector<int> neighbours;
    };
    // Tiles count from 1, row by row, and neighbours come in the order above, left, right, below.
    // The row ends matter most: on the big grid 5 and 6 follow each other in number but lie in
    // different rows, so 5 has only 4 and 10. Tile 13 in the middle has all four: 8, 12, 14 and
    // 18.
    const std::vector<Case> cases{
        {&bigGrid(), 1, {2, 6}},          {&bigGrid(), 5, {4, 10}},       {&bigGrid(), 6, {1, 7, 11}},
        {&bigGrid(), 13, {8, 12, 14, 18}}, {&bigGrid(), 21, {16, 22}},    {&bigGrid(), 25, {20, 24}},
        {&smallGrid(), 1, {2, 4}},         {&smallGrid(), 3, {2, 6}},     {&smallGrid(), 4, {1, 5}},
        {&smallGrid(), 5, {2, 4, 6}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(puzzles::neighbours(*c.grid, c.tile), c.neighbours) << c.grid->name() << " tile " << c.tile;
}

class SwapGridTest : public testing::TestWithParam<SwapGrid> {
protected:
    // The grid under test is the parameter, and tile numbers, frames and waiting times are read
    // from it, so a new grid in the level data is covered without new code.
    const SwapGrid& grid() const { return GetParam(); }
    int N() const { return grid().zoomShot; }
    std::string tile(int n) const { return "m" + std::to_string(n); }

    std::unique_ptr<PuzzleBench> bench() {
        // The bench gets only this grid's spot, and each test builds its own, so no pick or flag
        // carries over.
        return std::make_unique<PuzzleBench>(grid().level, std::vector{puzzles::swapGridSpot(grid())});
    }
    // The item step done before: the close-up goes straight to the grid face.
    void openFace(PuzzleBench& b) {
        // The flag must be set before the zoom shot opens, because the opening is what leads on to
        // the face at a4. A failed ASSERT below leaves only this helper; the calling test still
        // runs on.
        b.setFlags({grid().itemStep.flag});
        b.open(N());
        ASSERT_EQ(b.label(N()), "a4");
        ASSERT_TRUE(b.gateOpen());
    }
    // A tile that can be picked first, and one of its neighbours.
    std::pair<int, int> pickAndNeighbour() const {
        // Plain tiles are skipped because they cannot be a first pick. The neighbour is the first
        // in the order above, left, right, below, and it may itself be plain, which is allowed for
        // a second tile.
        for (int n = 1; n <= grid().tiles(); ++n)
            if (grid().start[n - 1] != grid().plainFrame) return {n, puzzles::neighbours(grid(), n).front()};
        // Reached only if every tile starts plain. Tile numbers count from 1, so 0 names no tile
        // and the callers could not work with it.
        return {0, 0};
    }
    // Finds the lowest tile that is neither n nor next to it. Plain tiles are passed over so that
    // the result can also serve as a first pick, which the test of an earlier pick needs. The
    // check reads the start table, not the current pictures, and 0 means no such tile.
    int nonNeighbourOf(int n) const {
        for (int m = 1; m <= grid().tiles(); ++m) {
            auto next = puzzles::neighbours(grid(), m);
            if (m != n && std::find(next.begin(), next.end(), n) == next.end() && grid().start[m - 1] != grid().plainFrame)
                return m;
        }
        return 0;
    }
    // A highlight is read from the clip's glow. A tile that is not on the stage counts as unlit,
    // so a false here does not prove that the face is showing.
    bool lit(PuzzleBench& b, int n) {
        platform::Clip* c = b.part(N(), tile(n));
        return c && c->glow().has_value();
    }
    // Writes the pictures straight onto the clips, past the puzzle's own swap, so a layout equal
    // to the goal can stand on the face without having been solved.
    void setFrames(PuzzleBench& b, const std::vector<int>& frames) {
        for (int n = 1; n <= grid().tiles(); ++n) b.part(N(), tile(n))->gotoAndStop(frames[n - 1]);
    }
    void swap(PuzzleBench& b, int first, int second) {
        b.tap(N(), tile(first));
        b.tap(N(), tile(second));
        // The 50 ms on top let both slides finish before the caller looks at frames or taps again.
        // The first tile must not be plain and nothing may be picked beforehand, or the two taps
        // mean something else.
        b.wait(grid().slideMs + 50);
    }
    // Expects to be called right after the solving swap: the flag must be set already, while a6,
    // the open gate and the prizes come within the next 300 ms.
    void expectSolvedThroughToTheEnd(PuzzleBench& b) {
        EXPECT_EQ(b.game().flag(grid().solvedFlag), 1);
        b.wait(300);
        EXPECT_EQ(b.label(N()), "a6");
        EXPECT_TRUE(b.gateOpen());
        for (int prize : grid().prizes) EXPECT_TRUE(b.offered(N(), prize)) << "item " << prize;
    }
};

TEST_P(SwapGridTest, TheFaceShowsTheStartTableWithEveryTileLive) {
    auto b = bench();
    openFace(*b);
    for (int n = 1; n <= grid().tiles(); ++n) {
        platform::Clip* t = b->part(N(), tile(n));
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->currentFrame(), grid().start[n - 1]) << tile(n);
        EXPECT_EQ(t->num, n);
        // The handler's name contains the zoom shot number, so for zoom shot 25 it is
        // Z_25_CLIP_pickTile.
        EXPECT_TRUE(t->hasHandler(PointerEventType::Click, "Z_" + std::to_string(N()) + "_CLIP_pickTile"));
    }
}

TEST_P(SwapGridTest, NeighboursSlideAndExchangeTheirPicturesWhenBothSlidesEnd) {
    auto b = bench();
    openFace(*b);
    auto [a, c] = pickAndNeighbour();
    platform::Clip* first = b->part(N(), tile(a));
    platform::Clip* second = b->part(N(), tile(c));
    // The resting places are kept because the clips only slide for show. Each returns to its own
    // cell and the pictures change hands, so a tile's name belongs to a cell, not to a picture.
    const platform::Point restA{first->x(), first->y()}, restC{second->x(), second->y()};
    const int frameA = first->currentFrame(), frameC = second->currentFrame();

    b->tap(first);
    EXPECT_TRUE(lit(*b, a));
    // The gate has to stay open after a first pick, or the second tap could not come through. It
    // closes for the slide that the second tap starts.
    EXPECT_TRUE(b->gateOpen());
    b->tap(second);
    EXPECT_TRUE(lit(*b, c));
    EXPECT_FALSE(b->gateOpen());

    b->wait(grid().slideMs / 2);
    // Either axis will do, since the neighbour may lie beside the tile or below it.
    EXPECT_TRUE(first->x() != restA.x || first->y() != restA.y) << "halfway there";
    EXPECT_EQ(first->currentFrame(), frameA) << "pictures move only when both slides have ended";
    EXPECT_EQ(second->currentFrame(), frameC);

    // Halving an odd slide time drops a millisecond, and the extra 50 ms cover that as well as the
    // end of the slide.
    b->wait(grid().slideMs / 2 + 50);
    // The comparison is exact, so the slide must end on the resting place itself and not merely
    // close to it.
    EXPECT_EQ(first->x(), restA.x);
    EXPECT_EQ(first->y(), restA.y);
    EXPECT_EQ(second->x(), restC.x);
    EXPECT_EQ(second->y(), restC.y);
    EXPECT_EQ(first->currentFrame(), frameC);
    EXPECT_EQ(second->currentFrame(), frameA);
    EXPECT_FALSE(lit(*b, a));
    EXPECT_FALSE(lit(*b, c));
    EXPECT_TRUE(b->gateOpen());
    // Nothing is picked any more: the next tap picks afresh.
    b->tap(second);
    EXPECT_TRUE(lit(*b, c));
    EXPECT_EQ(second->currentFrame(), frameA);
}

TEST_P(SwapGridTest, ALitTileIsDrawnAboveTheGridWithoutLeavingItsPlaceAmongTheTiles) {
    auto b = bench();
    openFace(*b);
    auto [a, c] = pickAndNeighbour();
    platform::Clip* first = b->part(N(), tile(a));
    platform::Clip* second = b->part(N(), tile(c));
    platform::Clip* face = first->parent();
    // The place among the face's children is compared again after both taps. Raising a tile must
    // not reorder them.
    const int indexA = face->childIndex(first), indexC = face->childIndex(second);
    // Lists the raised tiles in rising tile number, which is why the pair expected below is put in
    // order with min and max.
    auto raised = [&] {
        std::vector<int> out;
        for (int n = 1; n <= grid().tiles(); ++n)
            if (b->part(N(), tile(n))->raised()) out.push_back(n);
        return out;
    };

    b->tap(first);
    EXPECT_EQ(raised(), std::vector<int>{a});
    b->tap(second);
    EXPECT_EQ(raised(), (std::vector<int>{std::min(a, c), std::max(a, c)}));
    EXPECT_EQ(face->childIndex(first), indexA);
    EXPECT_EQ(face->childIndex(second), indexC);
    b->wait(grid().slideMs + 50);
    EXPECT_TRUE(raised().empty());

    // A deselect lowers the pick with its highlight (the second tile holds the picked
    // picture now).
    b->tap(second);
    EXPECT_EQ(raised(), std::vector<int>{c});
    // The helper judges tiles by the start table, which still holds here: the swap changed only
    // the pair, and both of them are ruled out, one as the tile itself and one as its neighbour.
    b->tap(N(), tile(nonNeighbourOf(c)));
    // Long enough for either deselect rule. A grid that deselects at once is simply looked at
    // later.
    b->wait(grid().deselectPauseMs + 1);
    EXPECT_FALSE(lit(*b, c));
    EXPECT_TRUE(raised().empty());
}

TEST_P(SwapGridTest, APickedTileAndANonNeighbourDoNotSwap) {
    auto b = bench();
    openFace(*b);
    auto [a, c] = pickAndNeighbour();
    // Both taps end the pick in the same way, so they share one loop. The second round also shows
    // that the first left the grid ready for a new pick.
    const std::vector<int> others{a, nonNeighbourOf(a)};  // the tile itself, then one far off
    for (int other : others) {
        SCOPED_TRACE(tile(other));
        b->tap(N(), tile(a));
        b->tap(N(), tile(other));
        if (grid().deselect == SwapGrid::Deselect::AfterPause) {
            EXPECT_FALSE(b->gateOpen());
            EXPECT_TRUE(lit(*b, a));
            // Checks the edge of the pause: one millisecond before its end the pick is still lit,
            // and the next millisecond puts it out.
            b->wait(grid().deselectPauseMs - 1);
            EXPECT_TRUE(lit(*b, a));
            b->wait(1);
        }
        EXPECT_TRUE(b->gateOpen());
        EXPECT_FALSE(lit(*b, a));
        // Says something only for the tile far off, which must not become the new pick. When the
        // second tap was on the picked tile itself, the line above has already judged it.
        EXPECT_FALSE(lit(*b, other) && other != a);
        for (int n = 1; n <= grid().tiles(); ++n) EXPECT_EQ(b->frameOf(N(), tile(n)), grid().start[n - 1]);
    }
    // The pick is gone: a neighbour now becomes a first pick of its own instead of a swap.
    b->tap(N(), tile(a));
    b->tap(N(), tile(c));
    b->wait(grid().slideMs + 50);
    // This can hold only while the two tiles start with different pictures; with equal ones a swap
    // would leave the frame as it was.
    EXPECT_NE(b->frameOf(N(), tile(a)), grid().start[a - 1]) << "picked again, the neighbour swaps";
}

TEST_P(SwapGridTest, TheGoalIsTestedOnlyAfterASwap) {
    auto b = bench();
    openFace(*b);
    // The goal is laid down directly, so the face matches it although no swap took place.
    setFrames(*b, grid().goal);
    int a = 1;
    while (grid().goal[a - 1] == grid().plainFrame) ++a;
    // Picking a tile and tapping it again is a complete pick and deselect without a swap, so the
    // solve must not be noticed.
    b->tap(N(), tile(a));
    b->tap(N(), tile(a));
    b->wait(100);
    EXPECT_EQ(b->game().flag(grid().solvedFlag), 0);
    EXPECT_EQ(b->label(N()), "a4");

    // The goal but for two neighbours with different pictures; swapping them solves it.
    std::vector<int> nearly = grid().goal;
    // Looks for the first pair that can be exchanged and put back by one legal swap. The picture
    // of m must not be plain, because after the exchange it lies on p, and p is tapped first. If
    // the goal has A on p and B on q, the layout starts with B on p and A on q, and the swap
    // restores it.
    int p = 0, q = 0;
    for (int n = 1; n <= grid().tiles() && !p; ++n)
        for (int m : puzzles::neighbours(grid(), n))
            if (nearly[n - 1] != nearly[m - 1] && nearly[m - 1] != grid().plainFrame) {
                p = n;
                q = m;
                break;
            }
    ASSERT_NE(p, 0);
    std::swap(nearly[p - 1], nearly[q - 1]);
    setFrames(*b, nearly);
    b->tap(N(), tile(p));
    b->tap(N(), tile(q));
    b->wait(grid().slideMs + 50);
    EXPECT_EQ(b->label(N()), "a5");
    // A solved grid keeps the gate closed while it plays from a5 to a6, unlike an ordinary swap,
    // which opens it again.
    EXPECT_FALSE(b->gateOpen());
    expectSolvedThroughToTheEnd(*b);
}

TEST_P(SwapGridTest, LeavingBeforeTheSolveSetsTheGridUpAgainFromTheStartTable) {
    auto b = bench();
    openFace(*b);
    auto [a, c] = pickAndNeighbour();
    swap(*b, a, c);
    // Without this check a swap that did nothing would let the test pass, since the grid would
    // still show its start table.
    ASSERT_NE(b->frameOf(N(), tile(a)), grid().start[a - 1]);
    b->down();
    ASSERT_EQ(b->game().state().openZoomShot, 0);
    b->open(N());
    for (int n = 1; n <= grid().tiles(); ++n) EXPECT_EQ(b->frameOf(N(), tile(n)), grid().start[n - 1]) << tile(n);
}

// A shortest sequence of swaps from the start table to the goal, by breadth-first search
// over the layouts. A swap is a pickable first tile and an orthogonal neighbour.
std::vector<std::pair<int, int>> shortestSolution(const SwapGrid& g) {
    // Packs a layout into a string, one character for each tile, to serve as a map key. Frames
    // must therefore be small enough to stay distinct as a char.
    auto key = [](const std::vector<int>& frames) { return std::string(frames.begin(), frames.end()); };
    // Works out adjacency from rows and columns instead of calling puzzles::neighbours, so the
    // search does not inherit an error from the code under test. With five columns, tiles 5 and 6
    // are at row 0, column 4 and row 1, column 0: the distance is 5, so they are not adjacent.
    auto adjacent = [&](int n, int m) {
        int rn = (n - 1) / g.columns, cn = (n - 1) % g.columns, rm = (m - 1) / g.columns, cm = (m - 1) % g.columns;
        return std::abs(rn - rm) + std::abs(cn - cm) == 1;
    };
    // Remembers how a layout was first reached: the layout before it and the swap between them.
    // The way back from the goal is read from these.
    struct Step {
        std::string from;
        std::pair<int, int> swap;
    };
    std::map<std::string, Step> seen;
    std::queue<std::vector<int>> open;
    const std::string start = key(g.start), goal = key(g.goal);
    seen[start] = {"", {0, 0}};
    open.push(g.start);
    // Layouts are taken in order of their number of swaps, so the first time the goal is recorded,
    // it is by a shortest way. An empty queue without the goal means that it cannot be reached.
    while (!open.empty() && !seen.count(goal)) {
        std::vector<int> now = open.front();
        open.pop();
        for (int n = 1; n <= g.tiles(); ++n) {
            // Plain ground cannot be picked first, so a swap with a plain tile is tried only from
            // the side of the picture.
            if (now[n - 1] == g.plainFrame) continue;
            for (int m = 1; m <= g.tiles(); ++m) {
                // Exchanging equal pictures leads back to the same layout, so it is left out.
                if (!adjacent(n, m) || now[n - 1] == now[m - 1]) continue;
                std::vector<int> next = now;
                std::swap(next[n - 1], next[m - 1]);
                // emplace keeps an existing entry, so a later and no shorter way cannot replace
                // the first one, and each layout enters the queue once.
                if (seen.emplace(key(next), Step{key(now), {n, m}}).second) open.push(next);
            }
        }
    }
    std::vector<std::pair<int, int>> path;
    // Walks from the goal back to the start, which gives the swaps in reverse. If the goal was not
    // found, or is the start itself, the path stays empty.
    for (std::string at = goal; seen.count(at) && at != start; at = seen[at].from) path.push_back(seen[at].swap);
    std::reverse(path.begin(), path.end());
    return path;
}

TEST_P(SwapGridTest, AShortestSolutionPlayedThroughThePuzzleSolvesIt) {
    const auto solution = shortestSolution(grid());
    ASSERT_FALSE(solution.empty()) << "the goal is reachable from the start table";
    auto b = bench();
    openFace(*b);
    for (std::size_t i = 0; i < solution.size(); ++i) {
        // The flag is checked before every swap, so a solve that comes too early is reported with
        // the number of the swap about to be made.
        EXPECT_EQ(b->game().flag(grid().solvedFlag), 0) << "solved before swap " << i + 1;
        swap(*b, solution[i].first, solution[i].second);
    }
    EXPECT_EQ(b->label(N()), "a5");
    expectSolvedThroughToTheEnd(*b);
    b->down();
    ASSERT_EQ(b->game().state().openZoomShot, 0);
    EXPECT_EQ(b->spot(N())->currentLabel(), "a3") << "the room look shows the solve";
}

// ---- a move as one gesture: a piece dragged onto a neighbouring cell ----

TEST_P(SwapGridTest, APieceDraggedOntoANeighbourSwapsWithItAsAPickAndATapWould) {
    auto b = bench();
    openFace(*b);
    auto [a, c] = pickAndNeighbour();
    const int frameA = b->frameOf(N(), tile(a)), frameC = b->frameOf(N(), tile(c));
    b->drag(N(), tile(a), tile(c));
    EXPECT_TRUE(lit(*b, a));
    EXPECT_TRUE(lit(*b, c));
    // The release alone starts the slide: both tiles are lit and the gate is closed, just as after
    // the second of two taps.
    EXPECT_FALSE(b->gateOpen()) << "sliding";
    b->wait(grid().slideMs + 50);
    EXPECT_EQ(b->frameOf(N(), tile(a)), frameC);
    EXPECT_EQ(b->frameOf(N(), tile(c)), frameA);
    EXPECT_FALSE(lit(*b, a) || lit(*b, c));
    EXPECT_TRUE(b->gateOpen());
    // Nothing stays picked: the next tap picks afresh.
    b->tap(N(), tile(c));
    EXPECT_TRUE(lit(*b, c));
}

TEST_P(SwapGridTest, APressReleasedOverItsOwnPieceIsStillATapThatPicks) {
    auto b = bench();
    openFace(*b);
    auto [a, c] = pickAndNeighbour();
    // Pressing and releasing on one tile must count as a tap and not as a drag to nowhere, which
    // would leave nothing picked.
    b->drag(N(), tile(a), tile(a));
    EXPECT_TRUE(lit(*b, a));
    EXPECT_TRUE(b->gateOpen());
    b->drag(N(), tile(c), tile(c));  // the tap on the neighbour
    b->wait(grid().slideMs + 50);
    // The two gestures together make an ordinary swap, so the first tile now shows what its
    // neighbour started with.
    EXPECT_EQ(b->frameOf(N(), tile(a)), grid().start[c - 1]);
}

TEST_P(SwapGridTest, ADragOntoACellThatIsNoNeighbourChangesNothing) {
    auto b = bench();
    openFace(*b);
    auto [a, c] = pickAndNeighbour();
    b->drag(N(), tile(a), tile(nonNeighbourOf(a)));
    // Checked without any wait: a drag to a far cell has no deselect pause, even on a grid whose
    // taps have one.
    EXPECT_TRUE(b->gateOpen());
    for (int n = 1; n <= grid().tiles(); ++n) {
        EXPECT_FALSE(lit(*b, n)) << tile(n);
        EXPECT_EQ(b->frameOf(N(), tile(n)), grid().start[n - 1]) << tile(n);
    }
    // A pick made by taps outlives a drag that went nowhere.
    b->tap(N(), tile(a));
    b->drag(N(), tile(c), tile(nonNeighbourOf(c)));
    EXPECT_TRUE(lit(*b, a));
    // Swaps only if the pick made before the drag still stands; otherwise this tap would merely
    // pick the neighbour.
    b->tap(N(), tile(c));
    b->wait(grid().slideMs + 50);
    EXPECT_EQ(b->frameOf(N(), tile(c)), grid().start[a - 1]);
}

TEST_P(SwapGridTest, ADraggedPieceLetsGoOfAnEarlierPick) {
    auto b = bench();
    openFace(*b);
    auto [a, c] = pickAndNeighbour();
    // Cannot be the drag's target, since that is a neighbour of the dragged tile, and it is not
    // plain, so the tap below does pick it.
    const int other = nonNeighbourOf(a);
    b->tap(N(), tile(other));
    ASSERT_TRUE(lit(*b, other));
    b->drag(N(), tile(a), tile(c));
    // The old pick must go as the drag takes over, or the release could be taken as the second
    // tile of that pick.
    EXPECT_FALSE(lit(*b, other));
    b->wait(grid().slideMs + 50);
    EXPECT_EQ(b->frameOf(N(), tile(a)), grid().start[c - 1]);
    EXPECT_EQ(b->frameOf(N(), tile(c)), grid().start[a - 1]);
    // Shows that the swap was between the two ends of the drag, with no part in it for the tile
    // picked before.
    EXPECT_EQ(b->frameOf(N(), tile(other)), grid().start[other - 1]);
    platform::Clip* o = b->part(N(), tile(other));
    EXPECT_EQ(o->x(), o->dx);
    EXPECT_EQ(o->y(), o->dy);
    EXPECT_TRUE(b->gateOpen());
}

TEST_P(SwapGridTest, AReleaseOnANeighbourAfterAPressOffThePiecesIsNoDrag) {
    auto b = bench();
    openFace(*b);
    auto [a, c] = pickAndNeighbour();
    platform::Clip* closeUp = b->closeUp(N());
    // A point of the face that no tile covers.
    std::optional<platform::Point> bare;
    // Tries points 10 apart until one hits the close-up but no tile. The hit may be a child of a
    // tile, so it is tested with within against each tile and not by comparing clips.
    for (double y = 5; y < 480 && !bare; y += 10)
        for (double x = 5; x < 690 && !bare; x += 10) {
            platform::Clip* hit = b->stage().eventTarget({x, y});
            bool onTile = false;
            for (int n = 1; n <= grid().tiles(); ++n) onTile = onTile || test_support::within(hit, b->part(N(), tile(n)));
            if (hit && test_support::within(hit, closeUp) && !onTile) bare = platform::Point{x, y};
        }
    ASSERT_TRUE(bare);
    // A drag from a piece that ended off the pieces, then a press off them released on the
    // pressed piece's neighbour.
    b->stage().pointerPress(middle(b->part(N(), tile(a))));
    // Ends the first gesture away from the pieces, so the puzzle sees a press on a piece without a
    // release on one.
    b->stage().pointerRelease(*bare);
    b->stage().pointerPress(*bare);
    // If the piece from the first press were still remembered, this release on its neighbour would
    // look like a drag and swap the two. Unchanged frames show that each press starts afresh.
    b->stage().pointerRelease(middle(b->part(N(), tile(c))));
    b->wait(grid().slideMs + 50);
    for (int n = 1; n <= grid().tiles(); ++n) EXPECT_EQ(b->frameOf(N(), tile(n)), grid().start[n - 1]) << tile(n);
    EXPECT_TRUE(b->gateOpen());
}

TEST_P(SwapGridTest, AShortestSolutionPlayedByDragsSolvesIt) {
    const auto solution = shortestSolution(grid());
    auto b = bench();
    openFace(*b);
    // The same swaps as in the test by taps, each as one gesture. The wait is needed because the
    // gate is closed while the tiles slide.
    for (const auto& [from, to] : solution) {
        b->drag(N(), tile(from), tile(to));
        b->wait(grid().slideMs + 50);
    }
    EXPECT_EQ(b->label(N()), "a5");
    expectSolvedThroughToTheEnd(*b);
}

// The cases come from the level data through the member pointer, so every grid found there runs
// all the tests of the suite.
INSTANTIATE_TEST_SUITE_P(EveryGrid, SwapGridTest, testing::ValuesIn(test_support::everyPuzzle(&puzzles::PuzzleSet::swapGrids)), test_support::PuzzleCaseName());

// ---- the 5 by 5 grid's plain tiles ----

class PlainGroundTest : public testing::Test {
protected:
    PuzzleBench b{3, {puzzles::swapGridSpot(bigGrid())}};
    void SetUp() override {
        // Has to come before the opening, as in openFace above, so that the close-up goes on to
        // a4.
        b.setFlags({23});
        b.open(19);
        ASSERT_EQ(b.label(19), "a4");
    }
    bool lit(int n) {
        platform::Clip* c = b.part(19, "m" + std::to_string(n));
        return c && c->glow().has_value();
    }
};

TEST_F(PlainGroundTest, APlainTileIsNeverAFirstPickButCanBeTheSecond) {
    b.tap(19, "m1");  // plain
    EXPECT_FALSE(lit(1));
    b.tap(19, "m7");  // picture 4
    EXPECT_TRUE(lit(7));
    b.tap(19, "m8");  // plain neighbour
    b.wait(450);
    // Frame 5 is the plain ground and 4 the picture, so the two cells have exchanged them: 4 and 5
    // have become 5 and 4.
    EXPECT_EQ(b.frameOf(19, "m7"), 5);
    EXPECT_EQ(b.frameOf(19, "m8"), 4) << "the picture moved onto plain ground";
}

TEST_F(PlainGroundTest, PlainGroundIsNoPieceToDragButTakesADraggedPiece) {
    b.drag(19, "m8", "m7");  // plain onto picture 4
    b.wait(450);
    // Nothing moved, because the gesture began on plain ground. The same two cells do swap below
    // when the drag starts from the picture.
    EXPECT_EQ(b.frameOf(19, "m7"), 4);
    EXPECT_EQ(b.frameOf(19, "m8"), 5);
    EXPECT_TRUE(b.gateOpen());
    b.drag(19, "m7", "m8");
    b.wait(450);
    EXPECT_EQ(b.frameOf(19, "m7"), 5);
    EXPECT_EQ(b.frameOf(19, "m8"), 4);
}

TEST_F(PlainGroundTest, TheSecondPlainTapAfterTheSetUpHoldsInputFor300Ms) {
    b.tap(19, "m1");
    EXPECT_TRUE(b.gateOpen());
    b.tap(19, "m3");
    // The first plain tap after the set-up leaves the gate open and the second closes it. At 299
    // ms it is still closed, at 300 ms open, and a third plain tap no longer closes it.
    EXPECT_FALSE(b.gateOpen());
    b.wait(299);
    EXPECT_FALSE(b.gateOpen());
    b.wait(1);
    EXPECT_TRUE(b.gateOpen());
    b.tap(19, "m3");
    EXPECT_TRUE(b.gateOpen()) << "only the second tap holds input";
    EXPECT_FALSE(lit(1) || lit(3));
}

TEST_F(PlainGroundTest, AfterAPickThePlainTapsHoldNothing) {
    b.tap(19, "m7");
    // With five columns, 7 and 13 touch only at a corner: one row and one column apart, a distance
    // of 2. This grid drops the pick without a pause, so the gate is open on the next line.
    b.tap(19, "m13");  // not a neighbour: dropped at once
    EXPECT_TRUE(b.gateOpen());
    b.tap(19, "m1");
    EXPECT_TRUE(b.gateOpen());
    // Without the pick at the start this would be the second plain tap and would close the gate,
    // as the test before shows.
    b.tap(19, "m3");
    EXPECT_TRUE(b.gateOpen());
}

// ---- the item steps before the faces ----

TEST(SwapGridItemStep, TheHotspotWaitsForTheItemStepWhichLeadsToTheFace) {
    for (const SwapGrid* g : {&bigGrid(), &smallGrid()}) {
        SCOPED_TRACE(g->name());
        const int n = g->zoomShot;
        PuzzleBench b(3, {puzzles::swapGridSpot(*g)});
        b.open(n);
        EXPECT_EQ(b.label(n), "a1");
        b.tap(n, "clickmc");
        EXPECT_EQ(b.label(n), "a2");
        // While the deeper look is on, Down goes back one step to a1 instead of leaving the zoom
        // shot.
        EXPECT_TRUE(b.game().roomViews().deeperLook());
        b.down();
        EXPECT_EQ(b.label(n), "a1") << "Down leaves the deeper look";
        b.tap(n, "clickmc");
        // The step: the item's drop sets the step flag, closes the gate and plays on.
        b.handler([&] {
            // The flag is set before the close-up plays on, so that it is already there when the
            // timeline moves past the waiting label. The closed gate opens again at a4.
            b.game().setFlag(g->itemStep.flag);
            b.game().closeInputGate();
            b.closeUp(n)->gotoAndPlay(3);
        });
        EXPECT_FALSE(b.game().roomViews().deeperLook());
        EXPECT_FALSE(b.gateOpen());
        b.wait(200);
        EXPECT_EQ(b.label(n), "a4");
        EXPECT_TRUE(b.gateOpen());
    }
}

TEST(SwapGridItemStep, TheSmallGridShowsEachPlacedItemOnItsSubTarget) {
    PuzzleBench b(3, {puzzles::swapGridSpot(smallGrid())});
    // Each placed item has its own flag: 34 shows s_1 and 35 shows s_15, both in the close-up and
    // in the room.
    b.setFlags({34});  // item 1 placed
    b.open(25);
    EXPECT_TRUE(b.part(25, "s_1")->visible());
    EXPECT_FALSE(b.part(25, "s_15")->visible());
    b.down();
    ASSERT_EQ(b.game().state().openZoomShot, 0);
    EXPECT_TRUE(b.spot(25)->child("s_1")->visible()) << "the room look shows it too";
    EXPECT_FALSE(b.spot(25)->child("s_15")->visible());

    b.open(25);
    b.tap(25, "clickmc");
    b.setFlags({35});
    b.down();
    // Back on the waiting label after a placement that left the gate closed.
    b.tap(25, "clickmc");
    b.handler([&] {
        b.game().closeInputGate();
        // The close-up already stands on the waiting label, so it goes to frame 1 first. Coming
        // back to frame 2 then enters the label anew, which brings the newly placed item into view
        // and opens the gate.
        b.closeUp(25)->gotoAndStop(1);
        b.closeUp(25)->gotoAndStop(2);
    });
    EXPECT_TRUE(b.part(25, "s_15")->visible());
    EXPECT_TRUE(b.gateOpen()) << "the waiting label opens the gate";
}

}  // namespace
}  // namespace puzzle_test
