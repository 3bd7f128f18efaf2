#pragma once
// Host keys to the game's keys. Takes SDL keycode values as plain ints so callers need
// no SDL headers.
#include "platform/runtime/services.h"

namespace platform {

Key mapKey(int sdlKeycode, bool ctrlHeld);

}  // namespace platform
