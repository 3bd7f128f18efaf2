#pragma once
// The game loop of the interactive hosts (the window and the browser), one step at a time:
// each host calls step() from its own event loop with the real time, and present() when it
// can show a picture. The stage follows the real clock (WindowClock), the network is asked
// once per step, a picture is drawn only when the stage's or the ads' picture changed, and
// the host hears when the game wants the screen kept awake or not.
#include <cstdint>
#include <functional>
#include <optional>

#include "app/drag_drawing.h"
#include "app/frame_picture.h"
#include "app/session.h"
#include "app/tools/session_recorder.h"
#include "app/view_warming.h"
#include "app/window_clock.h"
#include "platform/render/canvas.h"

namespace app {

// Where a host shows the stage's pictures. Its canvas keeps the last picture's pixels.
class PictureTarget {
public:
    virtual ~PictureTarget() = default;
    // The canvas for a new picture, mapped to the 800 by 480 stage, cleared to black and
    // clipped to `regions` (stage rectangles), where the picture changed; elsewhere it
    // still holds the last picture.
    virtual platform::Canvas& beginPicture(const std::vector<platform::Rect>& regions) = 0;
    // The picture begun is complete: show it (what changed of it, at least).
    virtual void endPicture() = 0;
    // Whether the canvas holds no picture to build on (it was resized, or lost its pixels).
    virtual bool pictureLost() const { return false; }
};

class HostLoop {
public:
    HostLoop(Session& session, platform::NetworkService& network, const platform::DebugLog& hostLog);

    // Whether the game's running commentary is echoed as well as the host's trouble.
    void echoGameLog(bool on) { echoGameLog_ = on; }
    // Told each time the game starts or stops asking to keep the screen awake.
    void onKeepAwake(std::function<void(bool)> keepAwake) { keepAwake_ = std::move(keepAwake); }
    // While a session is recorded the stage moves in whole frame passes only, so that every
    // input reaches it at a frame pass, where the replay's `frames N` puts it; the network's
    // changes are written down as inputs.
    void record(SessionRecorder* recorder) { recorder_ = recorder; }
    // A host woken at every display frame while the player drags an item: the item is then
    // drawn under the finger at each of them, between the game's frame passes.
    void drawBetweenPasses(bool on) { drawBetweenPasses_ = on; }

    // Polls the network and advances the stage to the real time, microseconds since the
    // host started; then tells the keep-awake wish if it changed.
    void step(std::int64_t realMicros);
    // Draws the stage and the ads on the target where their picture changed since the last
    // one it was given, or all of it if `force` or the target lost its picture. True when it drew.
    bool present(PictureTarget& target, bool force = false);
    // Writes the debug logs' new lines to standard error.
    void echoLogs();

    // The real time at which the stage next has something to do: a timer, or a frame pass
    // while one has work (a clip that shows plays, a per-frame handler, a tween, a ripple,
    // screens left to warm). kNothingDue when only input or the host's events can wake it.
    // Timers due within `gatherMicros` of the first are run at one wake, at the last of
    // them: a host whose pictures show at the next display frame anyway loses nothing.
    static constexpr std::int64_t kNothingDue = INT64_MAX;
    std::int64_t nextDueRealMicros(std::int64_t gatherMicros = 0) const;
    bool ended() const { return session_.ended(); }

private:
    class LogEcho {
    public:
        void flush(const platform::DebugLog& log);

    private:
        std::size_t printed_ = 0;
    };

    Session& session_;
    platform::NetworkService& network_;
    const platform::DebugLog& hostLog_;
    WindowClock clock_;
    FramePainter painter_;
    std::optional<std::uint64_t> shownStageVersion_;
    std::optional<std::uint64_t> shownAdsVersion_;
    std::optional<bool> screenKeptAwake_;
    std::function<void(bool)> keepAwake_;
    // Whether frame passes have work to do now; without, they wait for the next timer.
    bool framesDue() const;
    // The same, leaving out the warming.
    bool stageFramesDue() const;

    LogEcho hostEcho_;
    LogEcho sessionEcho_;
    bool echoGameLog_ = false;
    SessionRecorder* recorder_ = nullptr;
    std::optional<bool> recordedNetworkUp_;  // as the recording last had it
    // Idle frames draw the screens one tap away ahead into the target's kept pictures.
    ViewWarming warming_{session_};
    bool warmingLeft_ = true;
    bool drawBetweenPasses_ = false;
    DragDrawing drag_;
};

}  // namespace app
