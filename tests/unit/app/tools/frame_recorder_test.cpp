// The runner's frames: one for each frame pass, at the video time of its pass, whichever
// command ran it; the game plays the same with frames recorded or not; a still picture is
// drawn once and written again, marks and a restart drawn afresh.
#include "app/tools/frame_recorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <sstream>
#include <vector>

#include "app/script/scenario_runner.h"
#include "platform/cairo/cairo_canvas.h"
#include "test_support.h"

namespace {

// What each frame was: when, how far the game's clock had gone, drawn or written again,
// and whether marks were drawn on it.
struct Frame {
    double atMs;
    std::int64_t stageMicros;
    bool drawn;
    bool marked;
};

class SeenFrames : public app::FrameRecorder {
public:
    SeenFrames() : FrameRecorder(30) {}
    std::vector<Frame> frames;
    std::function<std::int64_t()> gameClock;
    bool finish() override { return true; }

protected:
    bool drawAndWrite(app::Session& session, double atMs) override {
        const bool marked = drawMarks(canvas_, atMs);
        frames.push_back({atMs, session.stage().nowMicros(), true, marked});
        return true;
    }
    bool writeAgain() override {
        frames.push_back({nextFrameMs(), gameClock(), false, false});
        return true;
    }

private:
    platform::CairoCanvas canvas_{800, 480};
};

class FrameRecorderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The runtime's library, where a lamp blinks for ever, and one where nothing moves.
        blinking = new platform::Library;
        blinking->loadDirectory(std::filesystem::path(ESCAPE_TEST_FIXTURES) / "runtime");
        still = new platform::Library;
        still->loadText(R"({"frameRate": 30, "symbols": {"Root": {"frames": 1,
            "shapes": [{"rect": [0, 0, 800, 480], "fill": "#203040"}]}}})",
                        "still.json");
    }
    static void TearDownTestSuite() {
        delete blinking;
        delete still;
    }

    // Plays the script with frames recorded; what it printed, with its status last.
    std::string play(const platform::Library& library, const std::vector<std::string>& lines, SeenFrames* seen) {
        app::RunnerOptions options = test_support::gameRunnerOptions();
        options.bare = true;
        options.frames = seen;
        std::ostringstream out;
        app::ScenarioRunner runner(library, options, out);
        if (seen) seen->gameClock = [&runner] { return runner.session().stage().nowMicros(); };
        int status = runner.run(lines);
        return out.str() + "status " + std::to_string(status);
    }

    static platform::Library* blinking;
    static platform::Library* still;
};

platform::Library* FrameRecorderTest::blinking = nullptr;
platform::Library* FrameRecorderTest::still = nullptr;

struct Timing {
    std::vector<std::string> lines;
    std::size_t frames;
};

TEST_F(FrameRecorderTest, EachFramePassIsOneFrameAtItsTime) {
    const Timing cases[] = {
        {{"wait 1000"}, 30},
        {{"wait 20", "wait 20"}, 1},  // the pass at 33 ms falls in the second wait
        {{"frames 7"}, 7},
        {{"until label lamp == off within 1000"}, 15},
        {{"until label lamp == nothing within 100"}, 3},  // a failed until still plays its time
        {{"press 10 10", "move 300 10", "frames 2", "release"}, 2},
        {{"tap lamp", "expect label lamp == on", "print frame lamp"}, 0},  // input and checks take no time
    };
    for (const Timing& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.lines));
        SeenFrames seen;
        play(*blinking, c.lines, &seen);
        ASSERT_EQ(seen.frames.size(), c.frames);
        for (std::size_t k = 0; k < seen.frames.size(); ++k) {
            EXPECT_NEAR(seen.frames[k].atMs, double(k) * 1000 / 30, 1e-9) << "frame " << k;
            // Written after pass k + 1, at its time.
            EXPECT_EQ(seen.frames[k].stageMicros, std::int64_t((k + 1) * 1000000 / 30)) << "frame " << k;
        }
    }
}

TEST_F(FrameRecorderTest, TheGamePlaysTheSameWithFramesRecorded) {
    const std::vector<std::string> script{
        "wait 250", "tap lamp", "frames 3", "until x fader.dot >= 100", "expect label lamp == off",
        "press 200 240", "move 520 180", "wait 120", "release", "restart", "wait 70", "dump"};
    SeenFrames seen;
    EXPECT_EQ(play(*blinking, script, &seen), play(*blinking, script, nullptr));
    EXPECT_GT(seen.frames.size(), 10u);
}

TEST_F(FrameRecorderTest, AStillPictureIsDrawnOnceAndMarksAreDrawnTillTheyFade) {
    SeenFrames seen;
    play(*still, {"wait 1000", "tapat 100 100", "wait 1000"}, &seen);
    ASSERT_EQ(seen.frames.size(), 60u);
    std::size_t drawn = 0, firstUnmarked = 0;
    for (std::size_t k = 0; k < seen.frames.size(); ++k) {
        const Frame& f = seen.frames[k];
        drawn += f.drawn;
        // The ripple is on every frame of its time, from the tap's frame on.
        const bool rippling = f.atMs >= 1000 && f.atMs < 1000 + app::TouchMarks::kRippleMs;
        EXPECT_EQ(f.marked, rippling) << "frame " << k;
        if (k > 30 && !f.marked && !firstUnmarked) firstUnmarked = k;
    }
    EXPECT_TRUE(seen.frames[0].drawn);
    // The frame after the ripple is drawn without it, not the last rippled one again.
    ASSERT_GT(firstUnmarked, 0u);
    EXPECT_TRUE(seen.frames[firstUnmarked].drawn);
    EXPECT_LE(drawn, 1 + std::size_t(std::ceil(app::TouchMarks::kRippleMs * 30 / 1000)) + 1);
}

TEST_F(FrameRecorderTest, ARestartIsDrawnAfresh) {
    SeenFrames seen;
    play(*still, {"wait 500", "restart", "frames 2"}, &seen);
    ASSERT_EQ(seen.frames.size(), 17u);
    EXPECT_FALSE(seen.frames[14].drawn);
    EXPECT_TRUE(seen.frames[15].drawn);
    EXPECT_FALSE(seen.frames[16].drawn);
}

TEST_F(FrameRecorderTest, APictureThatChangesIsDrawnEachFrame) {
    SeenFrames seen;
    play(*blinking, {"wait 500"}, &seen);
    ASSERT_EQ(seen.frames.size(), 15u);
    for (const Frame& f : seen.frames) EXPECT_TRUE(f.drawn);
}

}  // namespace
