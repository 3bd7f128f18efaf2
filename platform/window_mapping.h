#pragma once
// Window pixels to stage units. The stage is stretched to fill the window on both axes
// independently, anchored at the top left, so each axis is a plain scale.

namespace platform {

struct StagePoint {
    double x, y;
};

// A window axis of zero or negative size maps to 0 on that axis instead of dividing by it.
StagePoint windowToStage(double wx, double wy, int windowW, int windowH, int stageW = 800, int stageH = 480);

}  // namespace platform
