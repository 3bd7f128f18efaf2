#include "app/command_line.h"

#include <charconv>

namespace app {

std::string usage() {
    return "usage: escape-room [--script FILE] [--data-dir DIR] [--ads unsupported|nofill|fill]\n"
           "                   [--network up|down] [--scale N] [--assets DIR] [--bare] [--help]\n"
           "  Without --script the game opens in a window. With --script it plays the scenario\n"
           "  headless on a virtual clock and prints its checks.\n"
           "  --data-dir DIR  where saved games live\n"
           "  --ads MODE      the simulated advertising at start (default fill)\n"
           "  --network MODE  whether a connection is reported at start (default up)\n"
           "  --scale N       initial window size, N times 800 by 480 (default 1)\n"
           "  --assets DIR    content directory (default: the game's assets)\n"
           "  --bare          run the content's Root symbol without the game (runtime tests)\n";
}

std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& args, std::string& error) {
    CommandLine cl;
    cl.assetsDir = ESCAPE_ASSETS_DIR;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return std::nullopt;
            }
            return args[++i];
        };
        if (a == "--help" || a == "-h") {
            cl.help = true;
        } else if (a == "--bare") {
            cl.bare = true;
        } else if (a == "--script" || a == "--data-dir" || a == "--assets" || a == "--ads" || a == "--network" ||
                   a == "--scale") {
            auto v = value();
            if (!v) return std::nullopt;
            if (a == "--script") cl.script = *v;
            if (a == "--data-dir") cl.dataDir = *v;
            if (a == "--assets") cl.assetsDir = *v;
            if (a == "--ads") {
                auto mode = platform::adModeNamed(*v);
                if (!mode) {
                    error = "--ads takes unsupported, nofill or fill";
                    return std::nullopt;
                }
                cl.adMode = *mode;
            }
            if (a == "--network") {
                if (*v != "up" && *v != "down") {
                    error = "--network takes up or down";
                    return std::nullopt;
                }
                cl.networkUp = *v == "up";
            }
            if (a == "--scale") {
                // The whole value must be the number: "2abc" is not 2.
                const char* end = v->data() + v->size();
                auto [stop, fault] = std::from_chars(v->data(), end, cl.scale);
                if (fault != std::errc() || stop != end || cl.scale < 1 || cl.scale > 8) {
                    error = "--scale takes a whole number from 1 to 8";
                    return std::nullopt;
                }
            }
        } else {
            error = "unknown option " + a;
            return std::nullopt;
        }
    }
    return cl;
}

}  // namespace app
