#include "levels/level1/level1.h"

namespace levels {
namespace {

engine::LevelContent level1Content() {
    engine::LevelContent content;
    for (auto wall : {level1WallA1, level1WallA2, level1WallA3, level1WallA4})
        for (auto& zoomShot : wall()) content.zoomShots.push_back(std::move(zoomShot));
    content.windows.push_back(level1Window1());
    return content;
}

}  // namespace

Level1::Level1(const engine::LevelDefinition& definition, platform::Clip* levelClip)
    : engine::LevelController(definition, level1Content(), levelClip) {}

}  // namespace levels
