/*
 * Joins the zoom shots that each wall function returns, in wall order, into one level's content
 * with its windows.
 */
#include "engine/level_content.h"

namespace engine {

LevelContent LevelContent::fromWalls(std::initializer_list<Wall> walls, std::vector<WindowContent> windows) {
    LevelContent content;
    for (Wall wall : walls)
        for (auto& zoomShot : wall()) content.zoomShots.push_back(std::move(zoomShot));
    content.windows = std::move(windows);
    return content;
}

}  // namespace engine
