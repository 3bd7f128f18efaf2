/*
 * Sizes the record of one level's play from its definition and answers what has been picked up and
 * what is held; the lists start out empty, so reset has to run before flags or marks can be kept.
 */
#include "engine/level_state.h"

#include <algorithm>

namespace engine {

void LevelState::reset(const LevelDefinition& d) {
    complete = copyPlaced = started = finishKey = false;
    copiesInHand = openZoomShot = openZoomShotIndex = 0;
    itemCount = d.items;
    viewFrame = 2;
    heldItems.clear();
    arrowsShown = d.arrows;
    completedZoomShots.assign(d.zoomShots + 1, 0);
    flags.assign(d.flags + 1, 0);
    pickUpMarks.assign(d.items + 1, {});
    for (int i = 1; i <= d.items; ++i) pickUpMarks[i].assign(d.copies[i] + 1, 0);
    completionMarks.assign(d.zoomShots + 1, {});
    for (int z = 1; z <= d.zoomShots; ++z) completionMarks[z].assign(d.completion[z].size() + 1, 0);
}

bool LevelState::taken(int item) const { return copyTaken(item, 1); }

// Both numbers are checked before either list is indexed, so an unknown item or copy, 0 included,
// reads as not taken.
bool LevelState::copyTaken(int item, int copy) const {
    return item >= 1 && item < int(pickUpMarks.size()) && copy >= 1 && copy < int(pickUpMarks[item].size()) &&
           pickUpMarks[item][copy] == 1;
}

bool LevelState::holds(int item) const {
    return std::find(heldItems.begin(), heldItems.end(), item) != heldItems.end();
}

}  // namespace engine
