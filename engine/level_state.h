#pragma once
// What one level's play has come to, and all the saved game holds: the flags, the pick-up
// marks, the held list, the completed zoom shots, where the player stands, the score and the
// countdown. Lists keep the 1-based layout of the level's tables, with a placeholder at 0.
#include <limits>
#include <vector>

#include "engine/level_definition.h"
#include "engine/room_constants.h"

namespace engine {

struct LevelState {
    // The score stops rising here rather than overflow: the largest multiple of the 7 a
    // second adds that an int holds (about 9.7 years of counted play).
    static constexpr int kMaxScore = std::numeric_limits<int>::max() / 7 * 7;

    std::vector<int> flags;                         // event flags 1..F, 0 or 1
    std::vector<std::vector<int>> pickUpMarks;      // items 1..n, copies 1..c: 1 once picked up
    std::vector<int> heldItems;                     // the inventory's items, 0-based, newest first
    std::vector<int> completedZoomShots;            // zoom shots 1..Z: 1 once it no longer opens
    // A copy of each zoom shot's completion rule with every value 0: the record keeps it,
    // nothing decides by it.
    std::vector<std::vector<int>> completionMarks;
    std::vector<std::vector<int>> arrowsShown;      // by view frame: right, left, up, down at 1..4

    int viewFrame = 2;          // the level clip's frame of the room view the player is in
    int openZoomShot = 0;       // the zoom shot whose close-up is open, 0 for none
    int openZoomShotIndex = 0;  // the child index it had in its view before it came to the front
    int itemCount = 0;
    int copiesInHand = 0;       // copies of the multi-copy item held
    bool copyPlaced = false;    // a copy has been placed since the counter last reached 0
    bool started = false;
    bool finishKey = false;     // kept in the record; nothing sets it
    int score = 0;
    int countdown = kCountdownStart;
    bool complete = false;      // kept in the record; a complete record is not continued

    // Every table as a new game has it. Score and countdown are left as they are.
    void reset(const LevelDefinition& level);

    // A flag out of range reads 0 and is never set.
    int flag(int n) const { return n >= 1 && n < int(flags.size()) ? flags[n] : 0; }
    void setFlag(int n) {
        if (n >= 1 && n < int(flags.size())) flags[n] = 1;
    }
    // The first copy of the item has been picked up (whether or not it is still held).
    bool taken(int item) const;
    bool copyTaken(int item, int copy) const;
    bool holds(int item) const;
};

}  // namespace engine
