#include "app/game_factory.h"

#include "engine/content_requirements.h"
#include "levels/level_catalog.h"
#include "shell/main_class.h"

namespace app {

std::unique_ptr<platform::Game> createGame(platform::HostServices& services, std::shared_ptr<platform::Clip> root) {
    shell::ShellSettings settings;
    for (int level = 1; level <= 3; ++level)
        if (levels::levelDefinition(level)) settings.walkthroughSteps[level] = levels::walkthroughSteps(level);
    return std::make_unique<shell::MainClass>(services, std::move(root), levels::createLevel, std::move(settings));
}

std::vector<platform::ContentRequirement> gameContentRequirements() {
    const std::vector<std::string> a1to4{"a1", "a2", "a3", "a4"};
    const std::vector<std::string> a1to5{"a1", "a2", "a3", "a4", "a5"};
    std::vector<platform::ContentRequirement> shell{
        {"Root", {}, a1to5},
        {"Root", {"mainloadmc"}, a1to5},
        {"Root", {"play_btn"}, {}},
        {"Root", {"rateBtn"}, {}},
        {"Root", {"PrivacyClip"}, {}},
        {"Root", {"next_btns"}, {}},
        {"Root", {"L1"}, {}},
        {"Root", {"L2"}, {}},
        {"Root", {"L3"}, {}},
        {"Root", {"level_ad", "levelYes"}, {}},
        {"Root", {"level_ad", "levelNo"}, {}},
        {"Root", {"Loadpan_mc"}, a1to4},
        {"Root", {"StartGameMc"}, {"a1", "a2", "a3"}},
        {"Root", {"StartGameMc", "MainGameMc1"}, {}},
        {"Root", {"StartGameMc", "MainGameMc2"}, {}},
        {"Root", {"StartGameMc", "MainGameMc3"}, {}},
        {"Root", {"nMc"}, {"a1", "a2"}},
        {"Root", {"nMc", "ins"}, a1to4},
        {"Root", {"ext_level", "exYes"}, {}},
        {"Root", {"ext_level", "exNo"}, {}},
    };
    for (int level = 1; level <= 3; ++level)
        if (const engine::LevelDefinition* definition = levels::levelDefinition(level))
            for (auto& r : engine::levelContentRequirements(*definition, levels::levelContent(level)))
                shell.push_back(std::move(r));
    return shell;
}

}  // namespace app
