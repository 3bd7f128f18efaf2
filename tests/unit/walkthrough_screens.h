#pragma once
// Screens of the real levels reached by playing their walkthroughs, for the picture tests
// that compare one way of drawing a busy screen with another.
#include <ostream>
#include <string>
#include <vector>

namespace app {
class ScenarioRunner;
}

namespace test_support {

// The screen a level's walkthrough shows once the given line of its scenario has run.
struct WalkthroughScreen {
    int level;
    std::string afterLine;
};

void PrintTo(const WalkthroughScreen& screen, std::ostream* os);

// Plays the level's walkthrough up to the line, then a second to settle: the runner's exit
// status, or -1 when the walkthrough has no such line.
int playWalkthroughTo(app::ScenarioRunner& runner, const WalkthroughScreen& screen);

// The busiest screen of each level: level 1's inspection window, level 2's close-up m9 and
// level 3's close-up m19.
std::vector<WalkthroughScreen> busiestScreens();

}  // namespace test_support
