#pragma once
// The scenario runner's --frames-to: every frame pass of a scenario drawn as `shot` draws
// it, with the player's taps and drags marked over it, written as one video frame. A
// `wait` of N ms gives the frames of the passes it runs, so the video lasts as long as the
// scenario's game time. Each build links the recorder it can draw with (Cairo on the
// desktop); a build without one refuses the option.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/session.h"
#include "app/tools/touch_marks.h"
#include "platform/render/canvas.h"

namespace app {

class FrameRecorder {
public:
    explicit FrameRecorder(int frameRate) : frameRate_(frameRate < 1 ? 1 : frameRate) {}
    virtual ~FrameRecorder() = default;

    // The finger, at the time of the next frame.
    void press(platform::Point p) { marks_.press(p, nextFrameMs()); }
    void move(platform::Point p) { marks_.move(p, nextFrameMs()); }
    void release(platform::Point p) { marks_.release(p, nextFrameMs()); }
    // A new session is on the stage (a restart): its picture is drawn afresh.
    void sessionStarted() { shown_.reset(); }

    // Writes the frame the pass just left: drawn anew when the stage or the ads changed
    // since the last or there are marks (drawing forgets the faded), the last once more
    // otherwise. False when it could not be written.
    bool writeFrame(Session& session);
    // Flushes what is written; false when that failed.
    virtual bool finish() = 0;

    int frameRate() const { return frameRate_; }
    std::uint64_t frames() const { return frames_; }
    // The video's time of the next frame: frame k shows at k / frame rate seconds.
    double nextFrameMs() const { return double(frames_) * 1000.0 / frameRate_; }

protected:
    // Draws the stage, then drawMarks() over it, and writes the picture.
    virtual bool drawAndWrite(Session& session, double atMs) = 0;
    // Writes the last picture once more.
    virtual bool writeAgain() = 0;
    // True when there were marks to draw.
    bool drawMarks(platform::Canvas& canvas, double atMs) { return marks_.draw(canvas, atMs); }

private:
    struct Versions {
        std::uint64_t stage, ads;
        bool operator==(const Versions&) const = default;
    };

    int frameRate_;
    std::uint64_t frames_ = 0;
    TouchMarks marks_;
    std::optional<Versions> shown_;  // of the last picture drawn
};

// A recorder writing a YUV4MPEG2 stream to `file` ("-" for standard output) at the
// stage's size and `frameRate`; none, with `error` set, when it cannot.
std::unique_ptr<FrameRecorder> openFrameRecorder(const std::filesystem::path& file, int frameRate,
                                                 std::string& error);

}  // namespace app
