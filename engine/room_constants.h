#pragma once
// The room engine's numbers that more than one of its units uses, in stage units.
#include "platform/render/geometry.h"

namespace engine {

// The countdown shown in TimeTxt, in seconds: where it starts, where the final page sets
// it back to, where it starts again when it runs out, and the largest a record may hold.
inline constexpr int kCountdownStart = 480;

// The drag proxy waits off the stage, to its right, while no item flies or is dragged.
// It has two such places and both are kept: a pick-up's fly-in leaves it below the stage
// as well, while a drag (released, or pulled off the stage) leaves it level with the top,
// at frame 1. Either is out of every drop test's reach.
inline constexpr platform::Point kProxyParkedAfterFlyIn{1000, 800};
inline constexpr platform::Point kProxyParkedAfterDrag{1000, 0};

}  // namespace engine
