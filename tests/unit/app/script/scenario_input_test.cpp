// Bad scripts and bad options are refused with a clear message and exit status 2, never
// run as something else: numbers out of range do not wrap, a folder is not an empty script,
// and odd whitespace is whitespace.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/command_line.h"
#include "app/script/scenario_runner.h"
#include "test_support.h"

namespace {

class ScenarioInputTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        library = new platform::Library;
        library->loadDirectory(std::filesystem::path(ESCAPE_TEST_FIXTURES) / "runtime");
    }
    static void TearDownTestSuite() {
        delete library;
        library = nullptr;
    }
    static app::RunnerOptions bare() {
        app::RunnerOptions options = test_support::gameRunnerOptions();
        options.bare = true;
        return options;
    }
    int play(const std::vector<std::string>& lines) { return runner.run(lines); }

    static platform::Library* library;
    std::ostringstream out;
    app::ScenarioRunner runner{*library, bare(), out};
};

platform::Library* ScenarioInputTest::library = nullptr;

struct BadLine {
    const char* line;
    const char* says;
};

// Each bad line comes third, after a good line and a blank one, so the line number shows.
const BadLine kBadLines[] = {
    {"wait 1e10", "wait must be a whole number from 0 to 2147483647"},
    {"wait 2147483648", "wait must be a whole number from 0"},
    {"wait -1", "wait must be a whole number from 0"},
    {"wait 2.5", "wait must be a whole number"},
    {"frames -1", "frames must be a whole number from 0"},
    {"frames 1e10", "frames must be a whole number from 0"},
    {"until label lamp == off within 1e300", "within must be a whole number from 0"},
    {"until label lamp == off within -5", "within must be a whole number from 0"},
    {"tapat 1e10 0", "x must be a whole number"},
    {"tapat 0 -3e9", "y must be a whole number"},
    {"press 0 1e300", "y must be a whole number"},
    {"move 4294967306 10", "x must be a whole number"},
    {"release 5", "\"release\" takes nothing or X Y"},
    {"drag 1e10 lamp", "item must be a whole number from 1"},
    {"drag 0 lamp", "item must be a whole number from 1"},
    {"expect flag 4294967297 == 0", "flag number must be a whole number"},
    {"print taken 3.5", "taken number must be a whole number"},
    {"expect complete x == 0", "complete number must be a whole number"},
    {"expect record 1x Score == 0", "record number must be a whole number"},
    // A number is its decimal digits: no other base, sign, exponent or bare point reads as one.
    {"wait 0x10", "wait must be a whole number from 0"},
    {"wait +1", "wait must be a whole number from 0"},
    {"wait 1e3", "wait must be a whole number from 0"},
    {"wait 10.0", "wait must be a whole number from 0"},
    {"wait 1.", "wait must be a whole number from 0"},
    {"frames 0x1", "frames must be a whole number from 0"},
    {"frames +2", "frames must be a whole number from 0"},
    {"until label lamp == off within 0x10", "within must be a whole number from 0"},
    {"until label lamp == off within +5", "within must be a whole number from 0"},
    {"tapat 0x10 0", "x must be a whole number"},
    {"tapat +1 0", "x must be a whole number"},
    {"tapat 1e2 0", "x must be a whole number"},
    {"press 5 .5", "y must be a whole number"},
    {"move 5. 1", "x must be a whole number"},
    {"release 1 -", "y must be a whole number"},
    {"tapat inf 0", "x must be a whole number"},
    {"drag +1 lamp", "item must be a whole number from 1"},
    {"expect flag 0x1 == 0", "flag number must be a whole number"},
    {"saved 0x1 {}", "saved level must be a whole number from 1"},
};

TEST_F(ScenarioInputTest, ANumberOutOfRangeIsAScriptErrorNamingTheLine) {
    for (const BadLine& bad : kBadLines) {
        SCOPED_TRACE(bad.line);
        std::ostringstream seen;
        app::ScenarioRunner fresh(*library, bare(), seen);
        EXPECT_EQ(fresh.run({"wait 10", "", bad.line, "wait 10"}), 2) << seen.str();
        EXPECT_NE(seen.str().find(std::string("error line 3: ") + bad.says), std::string::npos) << seen.str();
        // Nothing of the bad line ran: the clock stands where the first line left it.
        EXPECT_EQ(fresh.session().stage().nowMicros(), 10000);
    }
}

TEST_F(ScenarioInputTest, TheLargestNumbersInRangeAreTaken) {
    EXPECT_EQ(play({"wait 0", "frames 0", "tapat 2147483647 -2147483648", "move -2147483648 2147483647",
                    "until label lamp == on within 0"}),
              0)
        << out.str();
    EXPECT_EQ(runner.session().stage().nowMicros(), 0);
}

TEST_F(ScenarioInputTest, PlainDecimalsAreTakenWithLeadingZerosAndFractionsOfPoints) {
    EXPECT_EQ(play({"wait 0010", "frames 01", "tapat 30.5 -40.25", "press -0.5 7", "move 12.125 0", "release"}), 0)
        << out.str();
    EXPECT_GT(runner.session().stage().nowMicros(), 10000);
    EXPECT_EQ(runner.session().stage().pointer().x, 12.125);
}

TEST_F(ScenarioInputTest, EveryKindOfWhitespaceSeparatesAndBlanksAlike) {
    // Vertical tab and form feed are whitespace for trimming as for splitting words: a line
    // of them is blank, and between words they separate as a space does.
    EXPECT_EQ(play({"\v", "\f", " \t\v\f\r ", "wait\v500", "expect\fframe lamp\t==\v16\f", "\vexpect label lamp == off"}),
              0)
        << out.str();
    EXPECT_NE(out.str().find("2 passed, 0 failed"), std::string::npos) << out.str();
}

TEST_F(ScenarioInputTest, WhatCannotBeReadIsNoScript) {
    namespace fs = std::filesystem;
    const fs::path folder = test_support::freshDataDir("scenario_input");
    std::ofstream(folder / "inside.scn") << "wait 10\n";
    ASSERT_EQ(mkfifo((folder / "fifo.scn").c_str(), 0600), 0);
    std::ofstream(folder / "huge.scn") << std::string(app::ScenarioRunner::kMaxScriptBytes, '#') << "\n";
    struct Case {
        fs::path script;
        const char* reason;
    };
    // /proc/self/mem opens and fails on read, which a file with no read permission cannot
    // show to a test run as root. A FIFO would wait for a writer for good, and /dev/zero never
    // ends: neither is opened.
    const Case cases[] = {
        {folder, "is a directory"},
        {folder / "missing.scn", "cannot be read: No such file or directory"},
        {"/proc/self/mem", "cannot be read: Input/output error"},
        {folder / "fifo.scn", "is not a regular file"},
        {"/dev/zero", "is not a regular file"},
        {folder / "huge.scn", "is larger than 1 MB (1048576 bytes)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script.string());
        std::ostringstream seen;
        app::ScenarioRunner fresh(*library, bare(), seen);
        EXPECT_EQ(fresh.runFile(c.script), 2);
        EXPECT_EQ(seen.str(), "error: cannot read script " + c.script.string() + ": " + c.reason + "\n");
    }
    EXPECT_EQ(runner.runFile(folder / "inside.scn"), 0) << out.str();
    fs::remove_all(folder);
}

// The lines of a file are the lines it holds, a last one without its newline included.
TEST_F(ScenarioInputTest, AScriptFilesLinesAreNumberedAsWritten) {
    const std::filesystem::path folder = test_support::freshDataDir("scenario_input");
    std::ofstream(folder / "lines.scn") << "wait 10\r\n\n# a comment\nexpect label lamp == off\nbogus";
    EXPECT_EQ(runner.runFile(folder / "lines.scn"), 2);
    EXPECT_NE(out.str().find("error line 5: "), std::string::npos) << out.str();
    std::filesystem::remove_all(folder);
}

struct BadOptions {
    std::vector<std::string> args;
    const char* says;
};

TEST(CommandLineTest, BadValuesAreRefusedWithTheOptionNamed) {
    const BadOptions cases[] = {
        {{"--scale", "2abc"}, "--scale"},   {{"--scale", "2.5"}, "--scale"},
        {{"--scale", " 2"}, "--scale"},     {{"--scale", ""}, "--scale"},
        {{"--scale", "0"}, "--scale"},      {{"--scale", "9"}, "--scale"},
        {{"--scale", "4294967298"}, "--scale"}, {{"--scale"}, "--scale needs a value"},
        {{"--ads", "Fill"}, "--ads"},       {{"--ads", "fill "}, "--ads"},
        {{"--network", "upx"}, "--network"}, {{"--script", "a.scn", "--bogus"}, "unknown option --bogus"},
        // Every value given is checked, not only the last one taken.
        {{"--scale", "0", "--scale", "2"}, "--scale"}, {{"--script", "a.scn", "stray"}, "unknown option stray"},
        // A scripted session has no player to record.
        {{"--script", "a.scn", "--record", "b.scn"}, "--record records the window"}, {{"--record"}, "--record needs a value"},
        // Frames are those of a scenario's frame passes.
        {{"--frames-to", "v.y4m"}, "--frames-to writes the frames of a scenario"},
        {{"--script", "a.scn", "--analyse-level", "1", "--frames-to", "-"}, "--frames-to writes the frames of a scenario"},
        {{"--script", "a.scn", "--frames-to"}, "--frames-to needs a value"},
        // A level number is decimal digits, and there must be one.
        {{"--analyse-level", ""}, "--analyse-level takes a level number"},
        {{"--analyse-level", "0x1"}, "--analyse-level takes a level number"},
        {{"--analyse-level", "+1"}, "--analyse-level takes a level number"},
        {{"--analyse-level", "1.0"}, "--analyse-level takes a level number"},
        {{"--analyse-level", " 1"}, "--analyse-level takes a level number"},
        {{"--analyse-level", "-1"}, "--analyse-level takes a level number"},
        {{"--analyse-level", "0"}, "--analyse-level takes a level number"},
        {{"--scale", "+2"}, "--scale"}, {{"--scale", "0x2"}, "--scale"},
        // An empty path would be the current folder, or nothing, without a word.
        {{"--data-dir", ""}, "--data-dir needs a path, not an empty value"},
        {{"--script", ""}, "--script needs a path, not an empty value"},
        {{"--record", ""}, "--record needs a path, not an empty value"},
        {{"--analyse-level", "1", "--chart", ""}, "--chart needs a path, not an empty value"},
        {{"--script", "a.scn", "--frames-to", ""}, "--frames-to needs a path, not an empty value"},
        {{"--script", "a.scn", "--shots-dir", ""}, "--shots-dir needs a path, not an empty value"},
        {{"--assets", ""}, "--assets needs a path, not an empty value"},
        {{"--compile-content", ""}, "--compile-content needs a path, not an empty value"},
        {{"--keep-shape", "--stretch"}, "--keep-shape and --stretch are two ways of drawing the stage: choose one"},
        // Shots are a scenario's.
        {{"--shots-dir", "pictures"}, "--shots-dir is where a scenario's shots are written: it goes with --script"},
    };
    for (const BadOptions& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        std::string error;
        EXPECT_FALSE(app::parseCommandLine(c.args, error).has_value());
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST(CommandLineTest, GoodValuesAreTaken) {
    std::string error;
    auto cl = app::parseCommandLine({"--scale", "8", "--ads", "nofill", "--network", "down"}, error);
    ASSERT_TRUE(cl.has_value()) << error;
    EXPECT_EQ(cl->scale, 8);
    EXPECT_EQ(cl->adMode, platform::AdMode::NoFill);
    EXPECT_FALSE(cl->networkUp);
    EXPECT_FALSE(cl->keepShape.has_value());  // as the window last kept it

    cl = app::parseCommandLine({"--keep-shape"}, error);
    ASSERT_TRUE(cl.has_value()) << error;
    EXPECT_EQ(cl->keepShape, true);
    cl = app::parseCommandLine({"--stretch"}, error);
    ASSERT_TRUE(cl.has_value()) << error;
    EXPECT_EQ(cl->keepShape, false);
}

TEST(CommandLineTest, PathsAndFlagsAreTakenWhole) {
    std::string error;
    auto cl = app::parseCommandLine({"--script", "my play.scn", "--data-dir", "saves dir", "--assets", "art", "--bare", "-h",
                                     "--scale", "1", "--scale", "3", "--frames-to", "my video.y4m"},
                                    error);
    ASSERT_TRUE(cl.has_value()) << error;
    EXPECT_EQ(cl->script, std::filesystem::path("my play.scn"));
    EXPECT_EQ(cl->dataDir, std::filesystem::path("saves dir"));
    EXPECT_EQ(cl->assetsDir, std::filesystem::path("art"));
    EXPECT_TRUE(cl->bare);
    EXPECT_TRUE(cl->help);
    EXPECT_EQ(cl->scale, 3);  // the last of a repeated option counts
    EXPECT_EQ(cl->framesTo, std::filesystem::path("my video.y4m"));

    cl = app::parseCommandLine({"--script", "a.scn", "--shots-dir", "my pictures"}, error);
    ASSERT_TRUE(cl.has_value()) << error;
    EXPECT_EQ(cl->shotsDir, std::filesystem::path("my pictures"));
    cl = app::parseCommandLine({"--analyse-level", "03"}, error);
    ASSERT_TRUE(cl.has_value()) << error;
    EXPECT_EQ(cl->analyseLevel, 3);
}

}  // namespace
