#include "app/command_line.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <limits>

namespace app {

std::string usage() {
    return "usage: escape-room [--script FILE] [--record FILE] [--data-dir DIR] [--ads unsupported|nofill|fill]\n"
           "                   [--network up|down] [--scale N] [--keep-shape|--stretch] [--assets DIR]\n"
           "                   [--bare] [--help]\n"
           "                   [--analyse-level N [--chart FILE.dot]] [--frames-to FILE|-] [--shots-dir DIR]\n"
           "  Without --script the game opens in a window. With --script it plays the scenario\n"
           "  headless on a virtual clock and prints its checks.\n"
           "  --record FILE   write the window's session to FILE as a scenario that replays it\n"
           "  --data-dir DIR  where saved games live\n"
           "  --ads MODE      the simulated advertising at start (default fill)\n"
           "  --network MODE  whether a connection is reported at start (default up)\n"
           "  --scale N       initial window size, N times 800 by 480 (default 1)\n"
           "  --keep-shape    draw the stage at its own shape, bars beside it, from now on\n"
           "  --stretch       stretch the stage over the whole window, from now on (the default)\n"
           "  --assets DIR    content directory (default: the game's assets)\n"
           "  --bare          run the content's Root symbol without the game (runtime tests)\n"
           "  --analyse-level N  play level N headless from every reachable state and report dead ends\n"
           "  --chart FILE    with --analyse-level, write the level's puzzle dependency chart\n"
           "  --compile-content FILE  check the content and write it compiled to FILE, as the build does\n"
           "  --frames-to FILE  with --script, write every frame pass as a frame of video (YUV4MPEG2,\n"
           "                  taps and drags marked) to FILE, or with - to standard output, the\n"
           "                  checks then going to standard error\n"
           "  --shots-dir DIR  with --script, the folder its shot lines write their pictures in\n"
           "                  (default: the current folder); a shot names a .png inside it\n";
}

namespace {

// A value its option does not take. CLI11 would put its own "--name: " before a validator's
// text; thrown from the option's check instead, the message reaches the user as written here.
[[noreturn]] void refuse(const std::string& message) {
    throw CLI::ParseError(message, CLI::ExitCodes::ValidationError);
}

// A whole number as its option takes it: decimal digits and nothing else ("2abc", " 2",
// "+2" and "0x2" are not 2), from lo to hi.
void takeWholeNumber(const std::string& value, int lo, int hi, const std::string& refusal) {
    int number = 0;
    const bool digits = !value.empty() && value.find_first_not_of("0123456789") == std::string::npos;
    auto [stop, fault] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (!digits || fault != std::errc() || stop != value.data() + value.size() || number < lo || number > hi)
        refuse(refusal);
}

// An option naming a file or folder. An empty value would name the current folder, or
// nothing, without saying so.
template <class Target>
CLI::Option* addPathOption(CLI::App& cli, const std::string& name, Target& target) {
    return cli.add_option(name, target)->each([name](const std::string& v) {
        if (v.empty()) refuse(name + " needs a path, not an empty value");
    });
}

}  // namespace

std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& args, std::string& error) {
    CommandLine cl;
    cl.assetsDir = ESCAPE_ASSETS_DIR;

    CLI::App cli("escape-room");
    // usage() is the help text: --help only asks for it, and main prints it.
    cli.set_help_flag();
    // Words no option takes are gathered and refused below, by name.
    cli.allow_extras();
    // An option given twice takes its last value, each of them checked.
    cli.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);

    cli.add_flag("-h,--help", cl.help);
    cli.add_flag("--bare", cl.bare);
    addPathOption(cli, "--script", cl.script);
    cli.add_option("--analyse-level", cl.analyseLevel)->each([](const std::string& v) {
        takeWholeNumber(v, 1, std::numeric_limits<int>::max(), "--analyse-level takes a level number (1, 2, ...)");
    });
    addPathOption(cli, "--chart", cl.chart);
    addPathOption(cli, "--data-dir", cl.dataDir);
    addPathOption(cli, "--record", cl.record);
    addPathOption(cli, "--frames-to", cl.framesTo);
    addPathOption(cli, "--shots-dir", cl.shotsDir);
    auto* assets = addPathOption(cli, "--assets", cl.assetsDir);
    addPathOption(cli, "--compile-content", cl.compileContent);
    cli.add_option_function<std::string>("--ads", [&](const std::string& v) { cl.adMode = *platform::adModeNamed(v); })
        ->each([](const std::string& v) {
            if (!platform::adModeNamed(v)) refuse("--ads takes unsupported, nofill or fill");
        });
    cli.add_option_function<std::string>("--network", [&](const std::string& v) { cl.networkUp = v == "up"; })
        ->each([](const std::string& v) {
            if (v != "up" && v != "down") refuse("--network takes up or down");
        });
    auto* keepShape = cli.add_flag("--keep-shape");
    auto* stretch = cli.add_flag("--stretch");
    cli.add_option("--scale", cl.scale)->each(
        [](const std::string& v) { takeWholeNumber(v, 1, 8, "--scale takes a whole number from 1 to 8"); });

    std::vector<std::string> words(args.rbegin(), args.rend());  // CLI11 reads them from the back
    try {
        cli.parse(words);
    } catch (const CLI::ArgumentMismatch&) {
        // Only running out of words leaves an option without its value: the last word is it.
        std::string option = args.back().substr(0, args.back().find('='));
        error = option + " needs a value";
        return std::nullopt;
    } catch (const CLI::ParseError& e) {
        error = e.what();
        return std::nullopt;
    }
    cl.assetsGiven = assets->count() > 0;
    if (keepShape->count() > 0 && stretch->count() > 0) {
        error = "--keep-shape and --stretch are two ways of drawing the stage: choose one";
        return std::nullopt;
    }
    if (keepShape->count() > 0) cl.keepShape = true;
    if (stretch->count() > 0) cl.keepShape = false;
    if (auto extra = cli.remaining(); !extra.empty()) {
        error = "unknown option " + extra.front();
        return std::nullopt;
    }
    if (cl.script && cl.record) {
        error = "--record records the window; --script plays a scenario without one";
        return std::nullopt;
    }
    if (cl.shotsDir && (!cl.script || cl.analyseLevel)) {
        error = "--shots-dir is where a scenario's shots are written: it goes with --script";
        return std::nullopt;
    }
    if (cl.framesTo && (!cl.script || cl.analyseLevel)) {
        error = "--frames-to writes the frames of a scenario: it goes with --script";
        return std::nullopt;
    }
    return cl;
}

}  // namespace app
