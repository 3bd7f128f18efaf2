#include "levels/level2/level2.h"

namespace levels {
namespace {

engine::LevelContent level2Content() {
    engine::LevelContent content;
    for (auto wall : {level2WallA1, level2WallA2, level2WallA3})
        for (auto& zoomShot : wall()) content.zoomShots.push_back(std::move(zoomShot));
    content.windows = level2Windows();
    return content;
}

}  // namespace

Level2::Level2(const engine::LevelDefinition& definition, platform::Clip* levelClip)
    : engine::LevelController(definition, level2Content(), levelClip) {}

}  // namespace levels
