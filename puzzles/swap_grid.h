#pragma once
// Swap grids: tiles m1..m<T> in rows, each showing one picture. The player picks a tile,
// then one of its orthogonal neighbours; the two slide into each other's places and then
// exchange pictures, so tiles stay in place and only pictures move. When every tile shows
// its goal picture the grid is solved.
#include <string>
#include <vector>

#include "engine/zoom_shot.h"
#include "platform/runtime/json_reader.h"
#include "puzzles/puzzle_data.h"
#include "puzzles/puzzle_steps.h"

namespace puzzles {

struct SwapGrid {
    // What a tap on a tile that is not a neighbour of the first pick does.
    enum class Deselect {
        AtOnce,      // the pick is dropped in the same tap
        AfterPause,  // input is held, and the pick dropped, after `deselectPauseMs`
    };

    int level = 0;
    int zoomShot = 0;                   // N: handlers Z_<N>_CLIP_pickTile ...
    int view = 0;
    int rows = 0, columns = 0;
    std::vector<int> start;             // Z_<N>_CLIP_frmArr: a picture frame per tile, row by row
    std::vector<int> goal;              // Z<N>_FIN_ARR
    int plainFrame = 0;                 // a plain tile cannot be picked first; 0: none
    double plainRepeatPauseMs = 0;      // input held after the second plain tap since set-up
    Deselect deselect = Deselect::AtOnce;
    double deselectPauseMs = 0;
    double slideMs = 400;
    GlowValues highlight;
    ItemStep itemStep;                  // the step that makes the grid face reachable
    int solvedFlag = 0;
    std::vector<int> prizes;
    RoomLook roomLook;

    int tiles() const { return rows * columns; }
    std::string name() const;  // "L3 spot 19 grid"
};

// One grid of a level's puzzle file; throws platform::DataError.
SwapGrid readSwapGrid(const platform::DataNode& v, const PuzzleLevel& level);

// The neighbour table (Z_<N>_CLIP_nextArr) entry of tile n: the tiles above, left, right
// and below it, in that order, where they lie in the grid.
std::vector<int> neighbours(const SwapGrid& grid, int tile);

// The labels a1 to a6 of the close-up child: closed, item step, grid face, solved, end.
engine::LabelSteps swapGridCloseUp(const SwapGrid& grid);
// The whole zoom shot: the close-up and the room look on the zoom shot's own labels.
engine::ZoomShotContent swapGridSpot(const SwapGrid& grid);

}  // namespace puzzles
