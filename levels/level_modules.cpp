/*
 * Lists the content builder of each numbered level, and joins the zoom shots of a level's walls
 * and its windows into one content object.
 */
#include "levels/level_modules.h"

#include "levels/level1/level1.h"
#include "levels/level2/level2.h"
#include "levels/level3/level3.h"

namespace levels {
namespace {

constexpr LevelModule kModules[] = {
    {1, level1Content},
    {2, level2Content},
    {3, level3Content},
};

}  // namespace

std::span<const LevelModule> levelModules() { return kModules; }

engine::LevelContent contentOfWalls(const LevelData& level, std::initializer_list<Wall> walls,
                                    std::vector<engine::WindowContent> windows) {
    engine::LevelContent content;
    // Zoom shots keep the order of `walls`, then each wall's own order.
    for (Wall wall : walls)
        for (auto& zoomShot : wall(level)) content.zoomShots.push_back(std::move(zoomShot));
    content.windows = std::move(windows);
    return content;
}

}  // namespace levels
