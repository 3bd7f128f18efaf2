// The window's --record file: only a file of the disk's is taken, every write is checked,
// the first failure stays and stops the writing, and what a full disk left behind replays
// as a script error rather than as a session that passed.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/script/scenario_runner.h"
#include "app/tools/session_recorder.h"
#include "app/window/window_recording.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

using test_support::contentOf;
using test_support::linesOf;

class RecordingFileTest : public ::testing::Test {
protected:
    void TearDown() override { fs::remove_all(folder); }

    fs::path folder = test_support::freshDataDir("recording_file");
};

struct RefusedTarget {
    fs::path path;
    const char* says;
};

TEST_F(RecordingFileTest, OnlyAFileOfTheDisksIsTaken) {
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    std::vector<RefusedTarget> cases{
        {folder, "a folder, not a file a recording can be written to"},
        {folder / "pipe", "a FIFO, not a file a recording can be written to"},
        {"/dev/null", "a device, not a file a recording can be written to"},
        {folder / "missing" / "r.scn", "No such file or directory"},
    };
    // The kernel's files look regular.
    if (fs::exists("/proc/version")) cases.push_back({"/proc/version", "a file of the kernel's own, not a file"});
    for (const RefusedTarget& c : cases) {
        SCOPED_TRACE(c.path.string());
        std::string error;
        EXPECT_EQ(app::RecordingFile::open(c.path, error), nullptr);
        EXPECT_EQ(error.rfind("--record " + c.path.string() + ": " + c.says, 0), 0u) << error;
    }
}

TEST_F(RecordingFileTest, AMissingFileIsMadeAndAnEarlierOneReplaced) {
    std::ofstream(folder / "old.scn") << "an earlier recording, longer than the new one\n";
    for (const char* name : {"new.scn", "old.scn"}) {
        SCOPED_TRACE(name);
        std::string error;
        auto file = app::RecordingFile::open(folder / name, error);
        ASSERT_NE(file, nullptr) << error;
        file->stream() << "frames 3\n" << std::flush;
        // A flush reaches the file at once: a crash afterwards loses none of it.
        EXPECT_EQ(contentOf(folder / name), "frames 3\n");
        file->stream() << "key back\n";
        EXPECT_TRUE(file->finish());
        EXPECT_EQ(file->failure(), "");
        EXPECT_EQ(contentOf(folder / name), "frames 3\nkey back\n");
    }
}

// A session written through a disk that holds `room` bytes.
class FullDiskTest : public RecordingFileTest {
protected:
    static void SetUpTestSuite() { library = &test_support::gameLibrary(); }

    std::unique_ptr<app::RecordingFile> openWithRoom() {
        std::string error;
        auto file = app::RecordingFile::open(path, error, [this](std::size_t bytes) {
            const std::size_t fits = std::min(bytes, room);
            room -= fits;
            return fits;
        });
        EXPECT_NE(file, nullptr) << error;
        return file;
    }
    // Into the level's first wall and back out, with a checkpoint on the way.
    void play(app::SessionRecorder& recorder) {
        app::Session& session = host.session();
        auto tap = [&](platform::Point p) {
            recorder.press(p);
            session.pointerPress(p);
            recorder.release(p);
            session.pointerRelease(p);
        };
        session.stage().runFrames(200);
        tap({772, 34});  // the advertisement's close button
        session.stage().runFrames(30);
        tap({400, 298});  // Play
        recorder.checkpoint();
        session.stage().runFrames(30);
        tap({400, 428});  // Next
        session.stage().runFrames(30);
        recorder.finish();
    }
    int replay(std::string& said) {
        std::ostringstream out;
        app::ScenarioRunner runner(*library, test_support::gameRunnerOptions(), out);
        int status = runner.run(linesOf(contentOf(path)));
        said = out.str();
        return status;
    }

    static platform::Library* library;
    fs::path path = folder / "session.scn";
    std::size_t room = 0;
    std::ostringstream hostOut;
    app::ScenarioRunner host{*library, test_support::gameRunnerOptions(), hostOut};
};

platform::Library* FullDiskTest::library = nullptr;

TEST_F(FullDiskTest, WithRoomEnoughTheRecordingIsWholeAndReplays) {
    room = 1 << 20;
    auto file = openWithRoom();
    ASSERT_NE(file, nullptr);
    app::SessionRecorder recorder(host.session(), file->stream(), app::replayOptions(platform::AdMode::Fill, true, false));
    play(recorder);
    EXPECT_TRUE(file->finish()) << file->failure();
    std::string said;
    EXPECT_EQ(replay(said), 0) << said << contentOf(path);
    EXPECT_NE(said.find(" passed, 0 failed"), std::string::npos) << said;
}

TEST_F(FullDiskTest, TheFirstFailureStaysAndWhatWasWrittenReplaysAsCutShort) {
    // Room for the header and a few lines: the disk fills in the middle of one.
    room = 200;
    auto file = openWithRoom();
    ASSERT_NE(file, nullptr);
    app::SessionRecorder recorder(host.session(), file->stream(), app::replayOptions(platform::AdMode::Fill, true, false));
    EXPECT_EQ(file->failure(), "");
    play(recorder);
    EXPECT_EQ(file->failure(), "No space left on device");
    // Space that comes back later fills no hole: nothing after the failure is written.
    room = 1 << 20;
    file->stream() << "key back\n" << std::flush;
    EXPECT_FALSE(file->finish());
    const std::string written = contentOf(path);
    EXPECT_EQ(written.size(), 200u);
    EXPECT_NE(written.back(), '\n') << written;

    std::string said;
    EXPECT_EQ(replay(said), 2) << said;
    const std::string lastLine = std::to_string(linesOf(written).size());
    EXPECT_EQ(said.rfind("error line " + lastLine + ": the recording stops here", 0), 0u) << said << written;
}

TEST_F(FullDiskTest, ARecordingCutAtTheEndOfALineIsCutShortToo) {
    // The disk fills just after the first tap's line, before any checkpoint.
    room = 1 << 20;
    {
        auto measure = openWithRoom();
        app::ScenarioRunner probe(*library, test_support::gameRunnerOptions(), hostOut);
        app::SessionRecorder header(probe.session(), measure->stream(), app::replayOptions(platform::AdMode::Fill, true, false));
        ASSERT_TRUE(measure->finish());
    }
    room = contentOf(path).size() + std::string("frames 200\ntapat 772 34\n").size();
    auto file = openWithRoom();
    app::SessionRecorder recorder(host.session(), file->stream(), app::replayOptions(platform::AdMode::Fill, true, false));
    play(recorder);
    EXPECT_FALSE(file->finish());
    ASSERT_EQ(linesOf(contentOf(path)).back(), "tapat 772 34") << contentOf(path);
    std::string said;
    EXPECT_EQ(replay(said), 2) << said;
    EXPECT_EQ(said.rfind("error line 5: the recording stops here", 0), 0u) << said << contentOf(path);
}

}  // namespace
