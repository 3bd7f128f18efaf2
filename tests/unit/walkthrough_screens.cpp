/*
 * Runs the opening part of a level's walkthrough through a scenario runner, to bring the game to a
 * chosen screen.
 */
#include "walkthrough_screens.h"

#include <filesystem>
#include <fstream>

#include "app/script/scenario_runner.h"
#include "test_support.h"

namespace test_support {

void PrintTo(const WalkthroughScreen& screen, std::ostream* os) {
    *os << "level " << screen.level << " after \"" << screen.afterLine << "\"";
}

int playWalkthroughTo(app::ScenarioRunner& runner, const WalkthroughScreen& screen) {
    std::ifstream in(walkthroughScript(screen.level));
    std::vector<std::string> lines;
    bool reached = false;
    // The line must match character for character; its first occurrence ends the reading and is
    // itself played.
    for (std::string line; !reached && std::getline(in, line);) {
        lines.push_back(line);
        reached = line == screen.afterLine;
    }
    // A script that cannot be opened also ends here, with nothing run.
    if (!reached) return -1;
    lines.push_back("wait 1000");
    return runner.run(lines);
}

std::vector<WalkthroughScreen> busiestScreens() {
    return {{1, "expect visible level.CloseBtn == true"}, {2, "tap level.Clip2.m9"}, {3, "tap level.Clip2.m19"}};
}

}  // namespace test_support
