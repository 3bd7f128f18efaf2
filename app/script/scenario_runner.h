#pragma once
// The headless host: plays a scripted session of the game on a virtual clock and checks
// what it sees. The script language is a stable interface for tests, QA and benchmarks.
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/tools/frame_recorder.h"
#include "app/session.h"
#include "platform/headless/fixed_network.h"
#include "platform/headless/headless_services.h"

namespace app {

struct RunnerOptions {
    std::optional<std::filesystem::path> dataDir;  // default: a fresh temporary directory
    platform::AdMode adMode = platform::AdMode::Fill;
    bool networkUp = true;
    bool bare = false;
    GameFactory gameFactory;  // default: the game
    const levels::LevelCatalog* levels = nullptr;  // the game's levels, for every session
    FrameRecorder* frames = nullptr;  // when set, each frame pass is drawn to it
    std::filesystem::path shotsDir = ".";  // `shot` writes inside this folder only
};

class ScenarioRunner {
public:
    ScenarioRunner(const platform::Library& library, RunnerOptions options, std::ostream& out);
    ~ScenarioRunner();

    // Runs a script; returns the exit status: 0 all checks passed, 1 a check failed, 2 the
    // script itself is wrong.
    int run(const std::vector<std::string>& lines);
    // Runs a script file; one that is not a regular file of at most kMaxScriptBytes is
    // refused with status 2 ("error: cannot read script FILE: is a directory").
    int runFile(const std::filesystem::path& script);

    // The longest level's walkthrough is under 15 KB: 1 MB is any script a person or a
    // recording writes, and keeps something like /dev/zero from growing without end.
    static constexpr std::uintmax_t kMaxScriptBytes = 1 << 20;

    int passed() const { return passed_; }
    int failed() const { return failed_; }
    Session& session() { return *session_; }

private:
    struct ScriptError {
        std::string message;
    };
    struct Value {
        std::string text;
    };

    struct Command;
    static const std::vector<Command>& commands();

    void startSession();
    // The point a press or move names: a clip's path, or X Y.
    platform::Point pointIn(const std::vector<std::string>& words);
    void execute(const std::vector<std::string>& words, const std::string& line);
    Value query(const std::vector<std::string>& words, std::size_t& used);
    bool compare(const std::string& found, const std::string& op, const std::string& expected) const;
    void check(const std::string& line, bool untilMode);
    platform::Clip* resolve(const std::string& path, bool required);
    platform::Point centreOf(platform::Clip& clip) const;
    void tapAt(platform::Point p);
    // The finger, as the game and the frames being recorded see it.
    void press(platform::Point p);
    void move(platform::Point p);
    void release(platform::Point p);
    // The clock moved to `micros`, one frame pass at a time while frames are recorded.
    void advanceTo(std::int64_t micros);
    void passFrame();
    void drag(int item, const std::string& targetPath);
    void shot(const std::string& name);
    std::string dump();

    const platform::Library& library_;
    RunnerOptions options_;
    std::ostream& out_;
    std::filesystem::path dataDir_;
    bool ownsDataDir_ = false;
    platform::CountingSound sound_;
    platform::RecordingBrowser browser_;
    std::unique_ptr<platform::FixedNetwork> network_;
    std::unique_ptr<Session> session_;
    int lineNumber_ = 0;
    int passed_ = 0;
    int failed_ = 0;
    std::vector<std::string> earlierLog_;  // debug log of sessions ended by restart
};

}  // namespace app
