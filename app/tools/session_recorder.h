#pragma once
// Writes a play session as a scenario that replays it: every input the host delivers, in
// the runner's own commands, each after `frames N` counting the frame passes the stage ran
// since the input before it. Checkpoints append `expect` lines for the state reached, so
// the replay says whether it arrived at the same place, and end with a line of their own:
// a recording is whole only when it ends with one, and its replay refuses it otherwise.
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "app/session.h"

namespace app {

// A recording's first line, by which the replay knows a file for one.
inline constexpr std::string_view kRecordingHeader =
    "# A recorded play session; replay it with escape-room --script FILE and the options below.";
// The line that ends every checkpoint, and so every recording that was written whole.
inline constexpr std::string_view kCheckpointEnd = "# end of checkpoint";

class SessionRecorder {
public:
    // Writes the header at once: the options the session started with, as words of the
    // command line ("--ads nofill --network down"), and the build's version; then the saved
    // games the session found, as `saved` lines and a `restart` that starts the game on them.
    // Made before the session's first frame pass, so that the replay's start is its start.
    SessionRecorder(Session& session, std::ostream& out, const std::string& options);

    // Pointer input at stage coordinates, as the host hands it to the session. A press and
    // a release at one point with no frame pass between them are written as one `tapat`.
    void press(platform::Point p);
    void move(platform::Point p);
    void release(platform::Point p);
    void key(platform::Key key);
    void deactivate();
    void activate();
    void network(bool up);
    void adClosed();

    // Appends `expect` lines for the state reached now (the screen, the view, each flag
    // set, the held list and the score), then kCheckpointEnd.
    void checkpoint();
    // The end of the session: the last input and a checkpoint.
    void finish();

private:
    void write(const std::string& command);
    void flushPress();

    Session& session_;
    std::ostream& out_;
    std::uint64_t writtenFrames_ = 0;  // frame passes accounted for by the lines written
    std::optional<platform::Point> pendingPress_;
    std::uint64_t pendingPressFrames_ = 0;
    bool finished_ = false;
};

// The build's version, as the recording's header names it.
std::string buildVersion();

// The runner's options that start a session as this one started, for the header.
std::string replayOptions(platform::AdMode adMode, bool networkUp, bool bare);
// Whether the network is up as the runner's --network says it: some interface is active.
// The header names what the game sees, whatever the command line asked for.
bool networkReportsUp(const platform::NetworkService& network);

}  // namespace app
