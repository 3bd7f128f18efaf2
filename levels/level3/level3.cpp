#include "levels/level3/level3.h"

namespace levels {
namespace {

engine::LevelContent level3Content() {
    engine::LevelContent content;
    for (auto wall : {level3WallA1, level3WallA2, level3WallA3})
        for (auto& zoomShot : wall()) content.zoomShots.push_back(std::move(zoomShot));
    content.windows.push_back(level3Window1());
    return content;
}

}  // namespace

Level3::Level3(const engine::LevelDefinition& definition, platform::Clip* levelClip)
    : engine::LevelController(definition, level3Content(), levelClip) {}

}  // namespace levels
