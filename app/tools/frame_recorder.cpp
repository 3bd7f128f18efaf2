#include "app/tools/frame_recorder.h"

namespace app {

bool FrameRecorder::writeFrame(Session& session) {
    const Versions now{session.stage().pictureVersion(), session.ads().pictureVersion()};
    // The stage and the ads say when their picture changes, as the window's host relies on.
    const bool unchanged = shown_ == now && marks_.empty();
    if (!(unchanged ? writeAgain() : drawAndWrite(session, nextFrameMs()))) return false;
    shown_ = now;
    ++frames_;
    return true;
}

}  // namespace app
