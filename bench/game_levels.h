#pragma once
// The game's levels, read once for the benchmarks that play the game.
#include <optional>
#include <string>

#include "levels/level_catalog.h"

namespace bench {

// None, with the reason in `problem`, when they do not load.
inline const levels::LevelCatalog* gameLevels(std::string& problem) {
    static std::string loadProblem;
    static const std::optional<levels::LevelCatalog> loaded = levels::LevelCatalog::loadGameLevels(loadProblem);
    problem = loaded ? std::string() : loadProblem;
    return loaded ? &*loaded : nullptr;
}

}  // namespace bench
