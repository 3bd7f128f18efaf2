#pragma once
// The command line shared by the windowed game and the scenario runner.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/ad_extension.h"

namespace app {

struct CommandLine {
    std::optional<std::filesystem::path> script;
    std::optional<int> analyseLevel;  // explore the level headless and report its dead ends
    std::optional<std::filesystem::path> chart;  // with --analyse-level: its dependency chart, as Graphviz
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> record;  // the window's session, written as a scenario
    std::optional<std::filesystem::path> framesTo;  // with --script: each frame pass, as video ("-": stdout)
    std::optional<std::filesystem::path> shotsDir;  // with --script: the one folder its shots go in
    std::filesystem::path assetsDir;
    bool assetsGiven = false;  // --assets names the content: its JSON is loaded, not the compiled file
    std::optional<std::filesystem::path> compileContent;  // check the content, write it compiled, stop
    platform::AdMode adMode = platform::AdMode::Fill;
    bool networkUp = true;
    bool bare = false;
    int scale = 1;
    // The window's stage at its own shape between bars (true) or stretched over the window
    // (false); none: as the window last kept it.
    std::optional<bool> keepShape;
    bool help = false;
};

// Parses argv; on a bad option returns none and sets `error`.
std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& args, std::string& error);
std::string usage();

}  // namespace app
