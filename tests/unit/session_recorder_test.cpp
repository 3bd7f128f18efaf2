// The recorder writes what a host delivered as the runner's commands, each after the frame
// passes the stage ran since the one before, and a recording of real play replays to the
// state it wrote down.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/scenario_runner.h"
#include "app/session_recorder.h"
#include "levels/level_catalog.h"
#include "test_support.h"

namespace {

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The recording's commands, without its header and checks.
std::vector<std::string> inputLines(const std::string& text) {
    std::vector<std::string> lines;
    for (const auto& line : linesOf(text))
        if (line.rfind("#", 0) != 0 && line.rfind("expect ", 0) != 0) lines.push_back(line);
    return lines;
}

class SessionRecorderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { library = &test_support::gameLibrary(); }

    app::Session& session() { return host.session(); }
    void frames(int n) { session().stage().runFrames(n); }
    void tap(platform::Point p) {
        recorder.press(p);
        session().pointerPress(p);
        recorder.release(p);
        session().pointerRelease(p);
    }

    static platform::Library* library;
    std::ostringstream hostOut;
    app::ScenarioRunner host{*library, app::RunnerOptions{}, hostOut};
    std::ostringstream recording;
    app::SessionRecorder recorder{session(), recording, app::replayOptions(platform::AdMode::Fill, true, false)};
};

platform::Library* SessionRecorderTest::library = nullptr;

TEST_F(SessionRecorderTest, TheHeaderNamesTheOptionsAndTheVersion) {
    const auto lines = linesOf(recording.str());
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[1], "# options: --ads fill --network up");
    EXPECT_EQ(lines[2], "# version: " + app::buildVersion());
    EXPECT_FALSE(app::buildVersion().empty());
    EXPECT_EQ(app::replayOptions(platform::AdMode::NoFill, false, true), "--ads nofill --network down --bare");
    EXPECT_EQ(app::replayOptions(platform::AdMode::Unsupported, true, false), "--ads unsupported --network up");
}

TEST_F(SessionRecorderTest, EachInputComesAfterTheFramePassesSinceTheOneBefore) {
    frames(5);
    recorder.press({10, 20});
    recorder.release({10, 20});  // same point, same frame: a tap
    recorder.press({30.5, 40.25});
    frames(2);
    recorder.release({30.5, 40.25});  // a frame pass between: a press held
    recorder.press({1, 2});
    recorder.move({3, 4});
    recorder.release({5, 6});  // released elsewhere than it was moved to
    recorder.key(platform::Key::Back);
    recorder.key(platform::Key::Other);
    frames(1);
    recorder.deactivate();
    recorder.activate();
    recorder.network(false);
    recorder.network(true);
    recorder.adClosed();
    recorder.press({7, 8});
    frames(3);
    recorder.key(platform::Key::Menu);  // the press held back is written at its own frame
    const std::vector<std::string> expected{
        "frames 5",        "tapat 10 20", "press 30.5 40.25", "frames 2",       "release 30.5 40.25",
        "press 1 2",       "move 3 4",    "release 5 6",      "key back",       "key other",
        "frames 1",        "deactivate",  "activate",         "network down",   "network up",
        "ad close",        "press 7 8",   "frames 3",         "key menu"};
    EXPECT_EQ(inputLines(recording.str()), expected);
}

TEST_F(SessionRecorderTest, ACheckpointWritesTheStateAfterTheFramesRunSoFar) {
    frames(4);
    recorder.checkpoint();
    frames(2);
    recorder.finish();
    recorder.finish();  // the end is written once
    // On the loader no level is in play: the game tells no view, held list or score.
    const std::vector<std::string> expected{"frames 4", "expect quit == false", "expect screen == a1",
                                            "frames 2", "expect quit == false", "expect screen == a1"};
    std::vector<std::string> body;
    for (const auto& line : linesOf(recording.str()))
        if (line.rfind("#", 0) != 0) body.push_back(line);
    EXPECT_EQ(body, expected);
}

TEST_F(SessionRecorderTest, ARecordingOfPlayReplaysToTheStateItWroteDown) {
    // Through the loader's advertisement and the menus into room 1, taps at the stage
    // points a player would touch.
    frames(200);
    tap({772, 34});  // the advertisement's close button
    frames(30);
    tap({400, 298});  // Play
    frames(30);
    tap({400, 428});  // Next
    frames(30);
    tap({210, 215});  // room 1
    frames(90);
    tap({545, 210});  // New game
    frames(75);
    recorder.checkpoint();
    frames(40);
    recorder.finish();
    // The play reached the level, whose score grows with every frame: a replay a frame out
    // would not match it.
    const std::string text = recording.str();
    ASSERT_NE(text.find("expect screen == a5"), std::string::npos) << text;
    ASSERT_EQ(text.find("expect score == 0\n"), std::string::npos) << text;

    std::ostringstream replayOut;
    app::ScenarioRunner replay(*library, app::RunnerOptions{}, replayOut);
    EXPECT_EQ(replay.run(linesOf(text)), 0) << replayOut.str() << text;
    EXPECT_NE(replayOut.str().find("10 passed, 0 failed"), std::string::npos) << replayOut.str();
}

}  // namespace
