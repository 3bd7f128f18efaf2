#pragma once
// The game the hosts run. The root clip is built by the host; the game takes it over, with
// the levels of the catalog it is given, which outlives it.
#include <memory>
#include <vector>

#include "levels/level_catalog.h"
#include "platform/runtime/game.h"

namespace app {

std::unique_ptr<platform::Game> createGame(platform::HostServices& services, std::shared_ptr<platform::Clip> root,
                                           const levels::LevelCatalog& levels);

// The names the game's code relies on in the content, checked at start-up.
std::vector<platform::ContentRequirement> gameContentRequirements(const levels::LevelCatalog& levels);

}  // namespace app
