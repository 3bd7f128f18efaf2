#include "app/tools/session_recorder.h"

#include <iomanip>
#include <sstream>

#include "app/script/saved_records.h"
#include "app/script/state_queries.h"

#ifndef ESCAPE_VERSION
#define ESCAPE_VERSION "unknown"
#endif

namespace app {
namespace {

// A coordinate as the runner reads one: decimal digits and a fraction, never an exponent,
// which the runner's numbers do not have (a finger a hair from the edge is at 0.00001).
std::string coordinateText(double v) {
    std::string text = numberText(v);
    if (text.find_first_of("eE") == std::string::npos) return text;
    std::ostringstream fixed;
    fixed << std::fixed << std::setprecision(10) << v;
    text = fixed.str();
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return text == "-0" ? "0" : text;
}

std::string pointText(platform::Point p) { return coordinateText(p.x) + " " + coordinateText(p.y); }

std::string keyName(platform::Key key) {
    switch (key) {
        case platform::Key::Back: return "back";
        case platform::Key::Menu: return "menu";
        case platform::Key::Search: return "search";
        case platform::Key::Other: break;
    }
    return "other";
}

}  // namespace

std::string buildVersion() { return ESCAPE_VERSION; }

std::string replayOptions(platform::AdMode adMode, bool networkUp, bool bare) {
    const char* ads = adMode == platform::AdMode::Unsupported ? "unsupported"
                      : adMode == platform::AdMode::NoFill    ? "nofill"
                                                              : "fill";
    return std::string("--ads ") + ads + " --network " + (networkUp ? "up" : "down") + (bare ? " --bare" : "");
}

bool networkReportsUp(const platform::NetworkService& network) {
    for (const auto& interface : network.interfaces())
        if (interface.active) return true;
    return false;
}

SessionRecorder::SessionRecorder(Session& session, std::ostream& out, const std::string& options)
    : session_(session), out_(out), writtenFrames_(session.stage().framePasses()) {
    out_ << kRecordingHeader << "\n"
         << "# options: " << options << "\n"
         << "# version: " << buildVersion() << "\n";
    // The saved games the session began with, put in place before the game starts again
    // from them, as it started here.
    const std::vector<std::string> saved = savedRecordLines(session);
    for (const std::string& line : saved) out_ << line << "\n";
    if (!saved.empty()) out_ << "restart\n";
    out_.flush();
}

void SessionRecorder::write(const std::string& command) {
    // The frames since the last line, counted where the game saw them: passes the stage ran.
    const std::uint64_t now = session_.stage().framePasses();
    if (now > writtenFrames_) out_ << "frames " << (now - writtenFrames_) << "\n";
    writtenFrames_ = now;
    out_ << command << "\n";
    out_.flush();
}

void SessionRecorder::flushPress() {
    if (!pendingPress_) return;
    // Written with the frames as they stood when it was pressed.
    if (pendingPressFrames_ > writtenFrames_) out_ << "frames " << (pendingPressFrames_ - writtenFrames_) << "\n";
    writtenFrames_ = pendingPressFrames_;
    out_ << "press " << pointText(*pendingPress_) << "\n";
    pendingPress_.reset();
}

void SessionRecorder::press(platform::Point p) {
    flushPress();
    // Held back: the release may make it a tap.
    pendingPress_ = p;
    pendingPressFrames_ = session_.stage().framePasses();
}

void SessionRecorder::move(platform::Point p) {
    flushPress();
    write("move " + pointText(p));
}

void SessionRecorder::release(platform::Point p) {
    if (pendingPress_ && pendingPress_->x == p.x && pendingPress_->y == p.y &&
        pendingPressFrames_ == session_.stage().framePasses()) {
        pendingPress_.reset();
        write("tapat " + pointText(p));
        return;
    }
    flushPress();
    write("release " + pointText(p));
}

void SessionRecorder::key(platform::Key key) {
    flushPress();
    write("key " + keyName(key));
}

void SessionRecorder::deactivate() {
    flushPress();
    write("deactivate");
}

void SessionRecorder::activate() {
    flushPress();
    write("activate");
}

void SessionRecorder::network(bool up) {
    flushPress();
    write(up ? "network up" : "network down");
}

void SessionRecorder::adClosed() {
    flushPress();
    write("ad close");
}

void SessionRecorder::checkpoint() {
    flushPress();
    // The checks come after the frames the game has run so far, like an input would.
    const std::uint64_t now = session_.stage().framePasses();
    if (now > writtenFrames_) out_ << "frames " << (now - writtenFrames_) << "\n";
    writtenFrames_ = now;
    const std::vector<std::string> noLog;
    const std::string noUrl;
    const QueryContext context{session_, noLog, noUrl};
    // Outside a level the game has no view, flags, held list or score to tell.
    auto answered = [](const std::string& value) { return value.rfind("(no such state", 0) != 0; };
    auto expect = [&](const std::string& query) {
        std::string value = answerQueryLine(context, query);
        if (answered(value)) out_ << "expect " << query << " == " << (value.empty() ? "\"\"" : value) << "\n";
    };
    expect("quit");
    expect("screen");
    expect("viewframe");
    // Flags are numbered from 1 as far as the level in play has them.
    for (int n = 1;; ++n) {
        const std::string query = "flag " + std::to_string(n);
        std::string value = answerQueryLine(context, query);
        if (!answered(value)) break;
        if (value != "0") expect(query);
    }
    expect("held");
    expect("score");
    out_ << kCheckpointEnd << "\n";
    out_.flush();
}

void SessionRecorder::finish() {
    if (finished_) return;
    finished_ = true;
    checkpoint();
}

}  // namespace app
