#pragma once
// Window pixels to stage units. The stage is stretched to fill the window on both axes
// independently, anchored at the top left, so each axis is a plain scale.
#include "platform/geometry.h"
#include "platform/stage.h"

namespace platform {

// A window axis of zero or negative size maps to 0 on that axis instead of dividing by it.
Point windowToStage(double wx, double wy, int windowW, int windowH, int stageW = Stage::kWidth,
                    int stageH = Stage::kHeight);

}  // namespace platform
