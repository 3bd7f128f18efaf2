#include "platform/window_mapping.h"

namespace platform {
namespace {

double scaleAxis(double value, int windowSize, int stageSize) {
    // A minimised or not yet sized window has no pixels to map from.
    if (windowSize <= 0) return 0;
    return value * stageSize / windowSize;
}

}  // namespace

Point windowToStage(double wx, double wy, int windowW, int windowH, int stageW, int stageH) {
    return {scaleAxis(wx, windowW, stageW), scaleAxis(wy, windowH, stageH)};
}

}  // namespace platform
