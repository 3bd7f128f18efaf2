#pragma once
// The dragged item at the display's rate. The game moves its drag proxy toward the finger
// at each frame pass; between passes the picture shows the proxy heading on from where the
// last pass put it toward the finger's last point, by the share of the pass interval gone
// by, so that on a 60 Hz screen it moves at every refresh. Only the drawing moves (a drawn
// offset): what the game reads of the proxy, and so every drop test, stays the pass's.
#include "app/session.h"
#include "platform/runtime/clip.h"

namespace app {

class DragDrawing {
public:
    // Whether the proxy follows the finger now: a host that draws between passes then
    // draws at every display frame.
    bool following(Session& session) const;
    // Places the proxy's drawing for the stage's present time; takes the offset away once
    // the drag is over.
    void place(Session& session);

private:
    platform::ClipRef placed_;
};

}  // namespace app
