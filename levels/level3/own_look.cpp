/*
 * Builds zoom shots whose own labels show their state: one function attaches the room look, the
 * other adds the three close-up labels of a single drop.
 */
#include "levels/level3/own_look.h"

#include "engine/content_steps.h"

namespace levels {

using namespace engine::steps;

void setOwnLook(engine::ZoomShotContent& zoomShot, std::vector<std::pair<int, std::string>> looks,
                std::vector<int> prizeCopies, std::vector<puzzles::SubTarget> subTargets) {
    puzzles::applyRoomLook(zoomShot, {puzzles::RoomLook::Form::OwnLabels, std::move(looks), std::move(prizeCopies),
                                      std::move(subTargets)});
}

engine::ZoomShotContent ownLookDropSpot(int zoomShot, int useFlag, std::vector<int> prizes) {
    engine::ZoomShotContent z;
    z.number = zoomShot;
    // The prizes are copied here because the end label below still needs them.
    setOwnLook(z, {{useFlag, "a3"}}, prizes);
    z.closeUp = {{"a1", ifFlag(useFlag, "a3", stopOn("a1"))},
                 {"a2", gateClosed()},
                 {"a3", endLabel("a3", std::move(prizes))}};
    return z;
}

}  // namespace levels
