#pragma once
// The picture the player sees, as every host draws it: the stage, the ads over it. The
// canvas comes cleared and mapped to the stage; the renderer keeps its caches between calls.
#include "app/session.h"
#include "platform/canvas.h"
#include "platform/renderer.h"

namespace app {

void drawFrame(Session& session, platform::Renderer& renderer, platform::Canvas& canvas);

}  // namespace app
