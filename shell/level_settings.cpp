// The walkthrough addresses the build sets, one for each level folder it found.
#include "shell/app_shell.h"

namespace shell {
namespace {

struct BuiltWalkthroughPage {
    int level;
    const char* address;
    bool ownPage;
};

// {level, address, own page}, ... as the build lists them.
constexpr BuiltWalkthroughPage kBuiltPages[] = {ESCAPE_WALKTHROUGH_PAGES};

}  // namespace

LevelSettings builtLevelSettings(int level) {
    for (const BuiltWalkthroughPage& page : kBuiltPages)
        if (page.level == level) return {page.address, page.ownPage, {}};
    return {};
}

}  // namespace shell
