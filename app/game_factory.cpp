/*
 * Joins the level catalog to the shell: one function builds the running game from it, the other
 * lists the clips and labels the content must provide. Both walk the catalog's levels from 1 to
 * its count, so the settings and the required names grow together when a level is added.
 */
#include "app/game_factory.h"

#include "engine/content_requirements.h"
#include "shell/app_shell.h"
#include "shell/screen.h"

namespace app {

std::unique_ptr<platform::Game> createGame(platform::HostServices& services, std::shared_ptr<platform::Clip> root,
                                           const levels::LevelCatalog& levels) {
    shell::ShellSettings settings;
    // Levels count from 1 but the vector from 0: level 1's settings land at index 0, so the order
    // of pushing matters.
    for (int level = 1; level <= levels.count(); ++level) {
        settings.levels.push_back(shell::builtLevelSettings(level));
        // The step count comes from the catalog and replaces whatever the built settings held.
        settings.levels.back().walkthroughSteps = levels.walkthroughSteps(level);
    }
    // Captures the catalog by reference, which is why it must outlive the game: a level's
    // controller is made only when this is called.
    auto createLevel = [&levels](int level, platform::Clip* levelClip, engine::ShellAccess& shell) {
        return levels.createController(level, levelClip, shell);
    };
    return std::make_unique<shell::AppShell>(services, std::move(root), createLevel, std::move(settings));
}

std::vector<platform::ContentRequirement> gameContentRequirements(const levels::LevelCatalog& levels) {
    using namespace shell;
    std::vector<std::string> screens;
    for (Screen screen : {Screen::Loading, Screen::PlayPage, Screen::Instructions, Screen::LevelSelect, Screen::Game})
        screens.push_back(rootLabel(screen));
    std::vector<std::string> levelHolder;
    for (int level = 1; level <= levels.count(); ++level) levelHolder.push_back(levelHolderLabel(level));
    // A path is followed child by child from the Root symbol; an empty one means Root itself, as
    // with the screen labels below. Leaving out the labels asks for none.
    auto child = [](std::vector<std::string> path, std::vector<std::string> labels = {}) {
        return platform::ContentRequirement{"Root", std::move(path), std::move(labels)};
    };
    std::vector<platform::ContentRequirement> shell{
        child({}, screens),
        child({"mainloadmc"}, {loaderLabels::kWaiting, loaderLabels::kStarting, loaderLabels::kPastStart,
                               loaderLabels::kAdRequest, loaderLabels::kDone}),
        child({"play_btn"}), child({"rateBtn"}), child({"PrivacyClip"}), child({"next_btns"})};
    // One numbered clip per level: a catalog of three asks for L1, L2 and L3.
    for (int level = 1; level <= levels.count(); ++level) shell.push_back(child({"L" + std::to_string(level)}));
    shell.push_back(child({"level_ad", "levelYes"}));
    shell.push_back(child({"level_ad", "levelNo"}));
    shell.push_back(child({"Loadpan_mc"}, {transitionLabels::kResting, transitionLabels::kShutsInput,
                                           transitionLabels::kOpensInput, transitionLabels::kEnd}));
    // The holder needs a label for every level, and the loop after it asks for a matching child,
    // such as MainGameMc2 for level 2.
    shell.push_back(child({"StartGameMc"}, levelHolder));
    for (int level = 1; level <= levels.count(); ++level)
        shell.push_back(child({"StartGameMc", "MainGameMc" + std::to_string(level)}));
    shell.push_back(child({"nMc"}, {endAdLabels::kHidden, endAdLabels::kShowing}));
    shell.push_back(child({"nMc", "ins"}, {endAdLabels::kInnerResting, endAdLabels::kInnerStarts,
                                           endAdLabels::kInnerAdRequest, endAdLabels::kInnerEnd}));
    shell.push_back(child({"ext_level", "exYes"}));
    shell.push_back(child({"ext_level", "exNo"}));
    // Each level adds the requirements drawn from its own tables and content, after those of the
    // shell.
    for (int level = 1; level <= levels.count(); ++level)
        for (auto& r : engine::levelContentRequirements(levels.tables(level), levels.content(level)))
            shell.push_back(std::move(r));
    return shell;
}

}  // namespace app
