#include "app/frame_picture.h"

namespace app {

void drawFrame(Session& session, platform::Renderer& renderer, platform::Canvas& canvas) {
    if (platform::Clip* root = session.stage().root()) renderer.render(*root, canvas);
    session.ads().draw(canvas);
}

}  // namespace app
