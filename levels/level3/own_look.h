#pragma once
// Level 3 draws a zoom shot's state on the zoom shot itself: m<N> rests on a1 before its
// work, on a3 after it (or a4 in between), with the prizes still lying there drawn on a3.
// Its start labels only close the input gate, since the drop has already set the flag.
#include <string>
#include <utility>
#include <vector>

#include "engine/zoom_shot.h"
#include "puzzles/puzzle_steps.h"

namespace levels {

// The own-labels room look: the first set flag of `looks` chooses the label; the copies
// are hidden on a3 once taken; the sub-targets on a1 follow their flags.
void setOwnLook(engine::ZoomShotContent& zoomShot, std::vector<std::pair<int, std::string>> looks,
                std::vector<int> prizeCopies = {}, std::vector<puzzles::SubTarget> subTargets = {});

// One item dropped on a1 (setting `useFlag`), a2 playing with input shut, the prizes
// offered at the end label a3; the room look shows a3 once the flag is set.
engine::ZoomShotContent ownLookDropSpot(int zoomShot, int useFlag, std::vector<int> prizes = {});

}  // namespace levels
