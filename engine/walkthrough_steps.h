#pragma once
// A level's walkthrough as the game follows a player along it: each step with what it
// leaves in the level's state, so that the hint can open the walkthrough at the step the
// player has reached. The table is written by the walkthrough generator as it plays the
// walkthrough (levels/level<k>/walkthrough_steps.json).
#include <vector>

namespace engine {

// Marks of a level's state that only go from 0 to 1 in play: event flags, first pick-up
// marks of items, completion marks of zoom shots, each as a sorted list of the numbers set.
struct ProgressMarks {
    std::vector<int> flags;
    std::vector<int> takenItems;
    std::vector<int> completeZoomShots;

    // Whether every mark of `part` is set here.
    bool holdsAll(const ProgressMarks& part) const;
    bool empty() const { return flags.empty() && takenItems.empty() && completeZoomShots.empty(); }
};

struct WalkthroughStep {
    int number = 0;           // as the walkthrough page numbers it
    double videoSeconds = 0;  // where the walkthrough's video shows the step begin
    ProgressMarks adds;       // set when the step ends, and by no step before it
};

// The step a player whose level holds `now` has reached: the first step whose additions are
// not all held. A step that adds nothing (its end leaves nothing new, as the door's, which
// ends on the final page) is no place to stop: it leads into the step after it, so such
// steps right before the one reached are where the player is; after the last step done,
// they are the next. None when every step is done.
const WalkthroughStep* reachedStep(const std::vector<WalkthroughStep>& steps, const ProgressMarks& now);

}  // namespace engine
