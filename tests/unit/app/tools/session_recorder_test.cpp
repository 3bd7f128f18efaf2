// The recorder writes what a host delivered as the runner's commands, each after the frame
// passes the stage ran since the one before, and a recording of real play replays to the
// state it wrote down.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/script/scenario_runner.h"
#include "app/tools/session_recorder.h"
#include "app/script/state_queries.h"
#include "levels/level_catalog.h"
#include "platform/headless/fixed_network.h"
#include "test_support.h"

namespace {

using test_support::linesOf;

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
    app::ScenarioRunner host{*library, test_support::gameRunnerOptions(), hostOut};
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

// The header names the network the game sees: a loopback interface alone is no connection.
TEST(ReplayOptionsTest, TheNetworkIsUpWhenSomeInterfaceIsActive) {
    EXPECT_TRUE(app::networkReportsUp(platform::FixedNetwork(true)));
    EXPECT_FALSE(app::networkReportsUp(platform::FixedNetwork(false)));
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

// The runner's numbers have no exponent: a point a hair from the edge is written out.
TEST_F(SessionRecorderTest, PointsAreWrittenAsTheRunnerReadsThem) {
    recorder.press({0.00001, -0.0000025});
    recorder.release({0.00001, -0.0000025});
    recorder.move({123.25, 1e-12});
    EXPECT_EQ(inputLines(recording.str()), (std::vector<std::string>{"tapat 0.00001 -0.0000025", "move 123.25 0"}));
}

TEST_F(SessionRecorderTest, ACheckpointWritesTheStateAfterTheFramesRunSoFar) {
    frames(4);
    recorder.checkpoint();
    frames(2);
    recorder.finish();
    recorder.finish();  // the end is written once
    // On the loader no level is in play: the game tells no view, held list or score. Each
    // checkpoint ends with its own line, so a recording that stops elsewhere was cut short.
    const std::vector<std::string> expected{"frames 4", "expect quit == false", "expect screen == a1",
                                            "# end of checkpoint", "frames 2", "expect quit == false",
                                            "expect screen == a1", "# end of checkpoint"};
    const std::vector<std::string> lines = linesOf(recording.str());
    ASSERT_GT(lines.size(), 3u);
    EXPECT_EQ(lines[0], app::kRecordingHeader);
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 3, lines.end()), expected);
}

struct CutRecording {
    const char* why;
    std::vector<std::string> lines;
    int status;
    int errorLine;  // the line the error names, 0 for none
};

// The recorder's first line makes a script a recording, which replays only when it ends
// with a checkpoint's last line; any other script plays as it always has.
const std::string kHeader(app::kRecordingHeader);
const std::string kEnd(app::kCheckpointEnd);
const CutRecording kCutRecordings[] = {
    {"whole", {kHeader, "# options: --ads fill --network up", "frames 3", "expect screen == a1", kEnd}, 0, 0},
    {"whole, with blank lines and a carriage return after", {kHeader, "frames 3", "expect screen == a1", kEnd + "\r", "", "  "}, 0, 0},
    {"torn in its last check", {kHeader, "frames 3", "expect screen == a1", "expect scr"}, 2, 4},
    {"torn in a line of input", {kHeader, "frames 3", "expect screen == a1", kEnd, "frames 30", "tapat 77"}, 2, 6},
    {"the header alone", {kHeader, "# options: --ads fill --network up", "# version: 1"}, 2, 3},
    {"nothing after the header", {kHeader}, 2, 1},
    {"a check written after the end", {kHeader, "frames 3", kEnd, "expect screen == a2"}, 2, 4},
    {"a scenario written by hand, without the header",
     {"# options: --ads fill --network up", "frames 3", "expect screen == a1"}, 0, 0},
    {"the header as a later comment only", {"frames 3", kHeader, "expect screen == a1"}, 0, 0},
};

TEST(CutRecordingTest, ARecordingCutShortIsAScriptErrorNamingItsLastLine) {
    for (const CutRecording& c : kCutRecordings) {
        SCOPED_TRACE(c.why);
        std::ostringstream out;
        app::ScenarioRunner replay(test_support::gameLibrary(), test_support::gameRunnerOptions(), out);
        const std::uint64_t framesBefore = replay.session().stage().framePasses();
        EXPECT_EQ(replay.run(c.lines), c.status) << out.str();
        if (c.errorLine) {
            EXPECT_EQ(out.str().rfind("error line " + std::to_string(c.errorLine) + ": the recording stops here, not at "
                                      "the end of a checkpoint (\"# end of checkpoint\"): it was cut short", 0),
                      0u)
                << out.str();
            // Refused before it plays: the torn line never runs.
            EXPECT_EQ(replay.session().stage().framePasses(), framesBefore);
        } else {
            EXPECT_NE(out.str().find("1 passed, 0 failed"), std::string::npos) << out.str();
        }
    }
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
    app::ScenarioRunner replay(*library, test_support::gameRunnerOptions(), replayOut);
    EXPECT_EQ(replay.run(linesOf(text)), 0) << replayOut.str() << text;
    EXPECT_NE(replayOut.str().find("10 passed, 0 failed"), std::string::npos) << replayOut.str();
}

// A session that begins on saved games replays only on top of the same ones: the recording
// carries them first, each as the one line of JSON its file holds.
class SavedGamesRecordingTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { library = &test_support::gameLibrary(); }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }

    std::filesystem::path recordFile(int level) const {
        return dataDir / (test_support::levelTables(level).recordName + ".json");
    }
    void writeFile(const std::filesystem::path& file, const std::string& text) { std::ofstream(file) << text; }
    app::RunnerOptions onDataDir() const {
        app::RunnerOptions options = test_support::gameRunnerOptions();
        options.dataDir = dataDir;
        return options;
    }

    static platform::Library* library;
    std::filesystem::path dataDir = test_support::freshDataDir("recorder-saved");
};

platform::Library* SavedGamesRecordingTest::library = nullptr;

TEST_F(SavedGamesRecordingTest, TheRecordsFoundComeFirstAndTheGameStartsAgainOnThem) {
    writeFile(recordFile(1), "{\n  \"Score\": 21,\n  \"note\": \"two  spaces\",\n  \"rows\": [\"\", [1, true]]\n}\n");
    writeFile(recordFile(2), "{}");           // empty: nothing to carry
    writeFile(recordFile(3), "{\"Score\": ");  // damaged: set aside, as the level would
    std::ostringstream out, recording;
    app::ScenarioRunner host(*library, onDataDir(), out);
    app::SessionRecorder recorder(host.session(), recording, "--ads fill --network up");
    const auto lines = linesOf(recording.str());
    ASSERT_EQ(lines.size(), 5u) << recording.str();
    EXPECT_EQ(lines[3], R"(saved 1 {"Score":21.0,"note":"two  spaces","rows":["",[1.0,true]]})");
    EXPECT_EQ(lines[4], "restart");
    EXPECT_TRUE(std::filesystem::exists(dataDir / (test_support::levelTables(3).recordName + ".rejected-1")));

    // Without saved games there is nothing before the inputs.
    std::ostringstream bareRecording;
    app::ScenarioRunner fresh(*library, test_support::gameRunnerOptions(), out);
    app::SessionRecorder none(fresh.session(), bareRecording, "--ads fill --network up");
    EXPECT_EQ(linesOf(bareRecording.str()).size(), 3u) << bareRecording.str();
}

struct BadSavedLine {
    const char* line;
    const char* says;
};

// What a saved-game file may not hold, `saved` may not put in place: the script is wrong.
const BadSavedLine kBadSavedLines[] = {
    {"saved 1", "\"saved\" takes a level and its record"},
    {"saved 0 {}", "saved level must be a whole number from 1"},
    {"saved 9 {}", "there is no level 9"},
    {"saved 1 {\"Score\": null}", "level 1's record is not one a saved-game file may hold"},
    {"saved 1 {\"Score\": {\"x\": 1}}", "level 1's record is not one"},
    {"saved 1 [1, 2]", "level 1's record is not one"},
    {"saved 1 {\"Score\": 1} }", "level 1's record is not one"},
    {"saved 1 {\"Score\": 1", "level 1's record is not one"},
};

TEST_F(SavedGamesRecordingTest, ARecordNoFileMayHoldIsAScriptErrorNamingTheLine) {
    for (const BadSavedLine& bad : kBadSavedLines) {
        SCOPED_TRACE(bad.line);
        std::ostringstream seen;
        app::ScenarioRunner runner(*library, onDataDir(), seen);
        EXPECT_EQ(runner.run({"saved 2 {\"Score\": 5}", "", bad.line, "restart"}), 2) << seen.str();
        EXPECT_NE(seen.str().find(std::string("error line 3: ") + bad.says), std::string::npos) << seen.str();
        EXPECT_FALSE(std::filesystem::exists(recordFile(1)));
        EXPECT_EQ(app::answerQueryLine({runner.session(), {}, {}}, "record 1 size"), "0");
        // The good line before it was put in place, as the game would have saved it.
        EXPECT_EQ(app::answerQueryLine({runner.session(), {}, {}}, "record 2 Score"), "5");
        EXPECT_TRUE(std::filesystem::exists(recordFile(2)));
    }
}

TEST_F(SavedGamesRecordingTest, PlayContinuedFromASavedGameReplaysFromAFreshDirectory) {
    // A saved game as the game writes it: two items held, a zoom shot open on the second wall.
    std::ostringstream out;
    {
        app::ScenarioRunner earlier(*library, onDataDir(), out);
        ASSERT_EQ(earlier.run({"wait 6000", "ad close", "wait 2000", "tap play_btn", "tap next_btns", "tap L1",
                               "wait 3000", "tap level.Play_level", "tap level.Clip1.obj14_0", "wait 600",
                               "tap level.RightBtn", "tap level.Clip2.obj13_0", "wait 2400", "tap level.Clip2.m12",
                               "deactivate", "expect record 1 GME_ARRAY == 13,14"}),
                  0)
            << out.str();
    }
    // The player opens the game again on it, with the recording on, and continues.
    app::ScenarioRunner host(*library, onDataDir(), out);
    std::ostringstream recording;
    app::SessionRecorder recorder(host.session(), recording, "--ads fill --network up");
    app::Session& session = host.session();
    auto tap = [&](platform::Point p) {
        recorder.press(p);
        session.pointerPress(p);
        recorder.release(p);
        session.pointerRelease(p);
    };
    auto tapClip = [&](const std::string& path) {
        platform::Clip* clip = app::findClip(session, path);
        ASSERT_NE(clip, nullptr) << path;
        tap(app::tapPoint(*clip));
    };
    session.stage().runFrames(200);
    tap({772, 34});  // the advertisement's close button
    session.stage().runFrames(60);
    tapClip("play_btn");
    session.stage().runFrames(30);
    tapClip("next_btns");
    session.stage().runFrames(30);
    tapClip("L1");
    session.stage().runFrames(90);
    tapClip("level.LOADBTN");
    session.stage().runFrames(30);
    recorder.finish();
    const std::string text = recording.str();
    ASSERT_NE(text.find("expect viewframe == 3"), std::string::npos) << text;
    ASSERT_NE(text.find("expect held == 13,14"), std::string::npos) << text;

    std::ostringstream replayOut;
    app::ScenarioRunner replay(*library, test_support::gameRunnerOptions(), replayOut);
    EXPECT_EQ(replay.run(linesOf(text)), 0) << replayOut.str() << text;
    EXPECT_NE(replayOut.str().find(" passed, 0 failed"), std::string::npos) << replayOut.str();

    // Without the saved game it carries, the same inputs arrive somewhere else.
    std::vector<std::string> withoutSaved;
    for (const auto& line : linesOf(text))
        if (line.rfind("saved ", 0) != 0) withoutSaved.push_back(line);
    std::ostringstream strayOut;
    app::ScenarioRunner stray(*library, test_support::gameRunnerOptions(), strayOut);
    EXPECT_EQ(stray.run(withoutSaved), 1) << strayOut.str();
}

}  // namespace
