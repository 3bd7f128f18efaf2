#pragma once
// The code each level brings beside its folder of data: one entry per level, which builds
// the level's content from its data. A level is its folder plus its entry here.
#include <span>

#include "levels/level_data.h"

namespace levels {

struct LevelModule {
    int level;
    engine::LevelContent (*content)(const LevelData& level);
};

// In level order, numbered from 1 without a gap.
std::span<const LevelModule> levelModules();

}  // namespace levels
