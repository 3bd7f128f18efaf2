#include "app/drag_drawing.h"

#include <algorithm>

#include "app/script/state_queries.h"

namespace app {
namespace {

// The level's drag proxy, which shows the item dragged (frame 1 is empty).
constexpr const char* kDragProxy = "level.called";

platform::Clip* followingProxy(Session& session) {
    platform::Stage& stage = session.stage();
    if (!stage.perFrameHandlersRunning()) return nullptr;
    platform::Clip* proxy = findClip(session, kDragProxy);
    // A proxy flying to the panel moves by its tween, not after the finger.
    if (!proxy || proxy->currentFrame() == 1 || !proxy->visible() || stage.tweens().active(proxy)) return nullptr;
    return proxy;
}

}  // namespace

bool DragDrawing::following(Session& session) const { return followingProxy(session) != nullptr; }

void DragDrawing::place(Session& session) {
    platform::Clip* proxy = followingProxy(session);
    platform::Clip* last = placed_.get();
    if (last && last != proxy) last->setDrawnOffset({});
    placed_ = proxy;
    if (!proxy) return;
    const platform::Stage& stage = session.stage();
    const double passMicros = 1e6 / stage.frameRate();
    const double share = std::clamp(double(stage.nowMicros() - stage.lastFrameTime()) / passMicros, 0.0, 1.0);
    // The proxy sits in the level clip, whose units are the stage's.
    const platform::Point finger = stage.pointer();
    proxy->setDrawnOffset({(finger.x - proxy->x()) * share, (finger.y - proxy->y()) * share});
}

}  // namespace app
