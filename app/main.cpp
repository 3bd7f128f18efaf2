// escape-room: the game in a window, or a scripted headless session with --script.
#include <fstream>
#include <iostream>

#include "app/command_line.h"
#include "app/dependency_chart.h"
#include "app/game_factory.h"
#include "app/level_analysis.h"
#include "app/scenario_runner.h"
#include "app/window_host.h"
#include "levels/level_catalog.h"

int main(int argc, char** argv) {
    std::string error;
    auto options = app::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::cerr << "escape-room: " << error << "\n" << app::usage();
        return 2;
    }
    if (options->help) {
        std::cout << app::usage();
        return 0;
    }

    platform::Library library;
    try {
        library.loadDirectory(options->assetsDir);
    } catch (const platform::ContentError& e) {
        std::cerr << "escape-room: content error: " << e.what() << "\n";
        return 1;
    }
    if (!options->bare) {
        std::string levelError;
        if (!levels::loadLevelCatalog(levelError)) {
            std::cerr << "escape-room: level data error: " << levelError << "\n";
            return 1;
        }
        auto missing = library.check(app::gameContentRequirements());
        if (!missing.empty()) {
            std::cerr << "escape-room: content error: " << options->assetsDir.string()
                      << " lacks what the game needs:\n";
            for (const auto& m : missing) std::cerr << "  " << m << "\n";
            return 1;
        }
    }

    if (options->analyseLevel) {
        app::LevelAnalysis analysis = app::analyseLevel(library, *options->analyseLevel);
        if (options->chart) {
            std::ofstream chart(*options->chart);
            app::writeDependencyChart(analysis, chart);
            if (!chart) {
                std::cerr << "escape-room: cannot write " << options->chart->string() << "\n";
                return 2;
            }
        }
        return app::reportAnalysis(analysis, std::cout);
    }
    if (options->script) {
        app::RunnerOptions ro;
        ro.dataDir = options->dataDir;
        ro.adMode = options->adMode;
        ro.networkUp = options->networkUp;
        ro.bare = options->bare;
        app::ScenarioRunner runner(library, ro, std::cout);
        return runner.runFile(*options->script);
    }
    return app::runWindowed(library, *options);
}
