/*
 * Finds where a player stands in a walkthrough by testing the marks held against what each step
 * adds, in table order.
 */
#include "engine/walkthrough_steps.h"

#include <algorithm>

namespace engine {

bool ProgressMarks::holdsAll(const ProgressMarks& part) const {
    auto holds = [](const std::vector<int>& all, const std::vector<int>& some) {
        return std::all_of(some.begin(), some.end(),
                           [&](int n) { return std::find(all.begin(), all.end(), n) != all.end(); });
    };
    return holds(flags, part.flags) && holds(takenItems, part.takenItems) &&
           holds(completeZoomShots, part.completeZoomShots);
}

const WalkthroughStep* reachedStep(const std::vector<WalkthroughStep>& steps, const ProgressMarks& now) {
    const WalkthroughStep* leadIn = nullptr;  // the first of the steps adding nothing just passed
    for (const WalkthroughStep& step : steps) {
        // An empty set counts as held by any marks, so such steps must be caught before the test
        // below.
        if (step.adds.empty()) {
            if (!leadIn) leadIn = &step;
            continue;
        }
        // With steps adding flag 1, nothing and flag 2, a player holding only flag 1 gets the
        // second step.
        if (!now.holdsAll(step.adds)) return leadIn ? leadIn : &step;
        leadIn = nullptr;
    }
    return leadIn;
}

}  // namespace engine
