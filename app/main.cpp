// escape-room: the game in a window, or a scripted headless session with --script.
#include <fstream>
#include <iostream>

#include "app/command_line.h"
#include "app/tools/dependency_chart.h"
#include "app/game_factory.h"
#include "app/tools/level_analysis.h"
#include "app/script/scenario_runner.h"
#include "app/window/window_host.h"
#include "levels/level_catalog.h"
#include "platform/runtime/compiled_content.h"
#include "platform/runtime/content_loading.h"

// The modes are tried in order and the first that applies returns: help, compiling content,
// analysing a level, a script, and last the window. Status 2 stands for a bad command line or for
// a chart or frames that could not be written, 1 for content or level data that did not load,
// lacks something or could not be compiled; otherwise the mode's own status is passed on.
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
    std::uint64_t sourceDigest = 0;  // of the JSON being compiled, taken before it is read
    try {
        // The game's own content loads compiled; content named with --assets, and content
        // being compiled, from its JSON.
        if (options->compileContent) sourceDigest = platform::CompiledContent::digestOf(options->assetsDir);
        // A note from loadContent is printed and the run goes on, while a ContentError ends it.
        if (options->assetsGiven || options->compileContent)
            library.loadDirectory(options->assetsDir);
        else if (auto note = platform::loadContent(library, {ESCAPE_COMPILED_CONTENT, options->assetsDir}))
            std::cerr << "escape-room: " << *note << "\n";
    } catch (const platform::ContentError& e) {
        std::cerr << "escape-room: content error: " << e.what() << "\n";
        return 1;
    }
    levels::LevelCatalog levels;  // none in a bare run
    // A bare run skips the level data and the check below too, so it can start on content that
    // lacks what the levels need.
    if (!options->bare) {
        std::string levelError;
        std::optional<levels::LevelCatalog> loaded = levels::LevelCatalog::loadGameLevels(levelError);
        if (!loaded) {
            std::cerr << "escape-room: level data error: " << levelError << "\n";
            return 1;
        }
        levels = std::move(*loaded);
        // The requirements are worked out from the levels, so these must be in place first.
        // Everything missing is listed before giving up.
        auto missing = library.check(app::gameContentRequirements(levels));
        if (!missing.empty()) {
            std::cerr << "escape-room: content error: " << options->assetsDir.string()
                      << " lacks what the game needs:\n";
            for (const auto& m : missing) std::cerr << "  " << m << "\n";
            return 1;
        }
    }

    // This comes after the check, so that content the levels cannot run on is refused rather than
    // compiled, unless the run is bare.
    if (options->compileContent) {
        try {
            platform::writeCompiledContent(library, sourceDigest, *options->compileContent);
        } catch (const platform::ContentError& e) {
            std::cerr << "escape-room: " << e.what() << "\n";
            return 1;
        }
        return 0;
    }
    if (options->analyseLevel) {
        app::LevelAnalysis analysis = app::analyseLevel(library, levels, *options->analyseLevel);
        if (options->chart) {
            std::ofstream chart(*options->chart);
            app::writeDependencyChart(analysis, levels, chart);
            // A stream that failed to open stays in its failed state, so this one test after the
            // writing covers the opening too.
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
        // The runner borrows the levels, which live until main returns.
        ro.levels = &levels;
        if (options->shotsDir) ro.shotsDir = *options->shotsDir;
        std::unique_ptr<app::FrameRecorder> frames;
        if (options->framesTo) {
            frames = app::openFrameRecorder(*options->framesTo, library.frameRate(), error);
            if (!frames) {
                std::cerr << "escape-room: " << error << "\n";
                return 2;
            }
            ro.frames = frames.get();
        }
        // Frames on standard output leave it to them alone.
        std::ostream& report = options->framesTo == "-" ? std::cerr : std::cout;
        // The runner is a temporary: its session is gone by the end of this statement, before the
        // recorder, which main still owns, is finished.
        int status = app::ScenarioRunner(library, ro, report).runFile(*options->script);
        // Frames that could not be finished outrank the script's result, even a failed check's 1.
        if (frames && !frames->finish()) {
            std::cerr << "escape-room: cannot write frames to " << options->framesTo->string() << "\n";
            return 2;
        }
        return status;
    }
    return app::runWindowed(library, levels, *options);
}
