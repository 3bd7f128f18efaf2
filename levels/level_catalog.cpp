#include "levels/level_catalog.h"

#include <array>
#include <optional>

#include "engine/level_controller.h"
#include "levels/level1/level1.h"
#include "levels/level2/level2.h"
#include "levels/level3/level3.h"

namespace levels {
namespace {

std::array<std::optional<engine::LevelDefinition>, 4>& catalog() {
    static std::array<std::optional<engine::LevelDefinition>, 4> definitions;
    return definitions;
}

// The levels whose tables and content exist.
constexpr int kLevels[] = {1, 2, 3};

}  // namespace

bool loadLevelCatalog(std::string& error) {
    for (int level : kLevels) {
        auto definition = engine::loadLevelDefinition(engine::levelDataFile(level), error);
        if (!definition) return false;
        catalog()[level] = std::move(*definition);
    }
    return true;
}

const engine::LevelDefinition* levelDefinition(int level) {
    if (level < 1 || level > 3 || !catalog()[level]) return nullptr;
    return &*catalog()[level];
}

engine::LevelContent levelContent(int level) {
    switch (level) {
        case 1: return level1Content();
        case 2: return level2Content();
        case 3: return level3Content();
        default: return {};
    }
}

std::unique_ptr<engine::LevelInterface> createLevel(int level, platform::Clip* levelClip, engine::ShellAccess& shell) {
    const engine::LevelDefinition* definition = levelDefinition(level);
    if (!definition || !levelClip) return nullptr;
    return std::make_unique<engine::LevelController>(*definition, levelContent(level), levelClip, shell);
}

}  // namespace levels
