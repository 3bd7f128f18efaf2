#pragma once
// The game the hosts run. The root clip is built by the host; the game takes it over.
#include <memory>

#include "platform/game.h"

namespace app {

std::unique_ptr<platform::Game> createGame(platform::HostServices& services, std::shared_ptr<platform::Clip> root);

// The names the game's code relies on in the content, checked at start-up.
std::vector<platform::ContentRequirement> gameContentRequirements();

}  // namespace app
