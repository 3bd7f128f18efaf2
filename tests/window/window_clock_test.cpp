/*
 * Feeds WindowClock made-up real times in microseconds and passes the returned stage target back
 * in as the stage time of a later call. No system clock is read, so the expected values are exact.
 * The distance left behind by a capped step is then checked through lagMicros() and realTimeOf().
 */
#include "app/window_clock.h"

#include <gtest/gtest.h>

namespace app {
namespace {

constexpr int kFrameRate = 30;
constexpr std::int64_t kFrame = 1000000 / kFrameRate;
// Multiplied before dividing: eight frames give 266666, while 8 * kFrame would give 266664 and
// miss the exact comparisons below.
constexpr std::int64_t kMostPerStep = WindowClock::kMaxFramesPerStep * 1000000LL / kFrameRate;

TEST(WindowClockTest, FollowsRealTimeWhileTheLoopKeepsUp) {
    WindowClock clock;
    std::int64_t stage = 0;
    // The longest gap, 100000 to 366000, is 266000 and stays just under the cap of 266666.
    for (std::int64_t real : {0LL, 16000LL, 33400LL, 100000LL, 366000LL}) {
        stage = clock.stageTarget(real, stage, kFrameRate);
        EXPECT_EQ(stage, real);
    }
    EXPECT_EQ(clock.lagMicros(), 0);
    EXPECT_EQ(clock.realTimeOf(400000), 400000);
}

TEST(WindowClockTest, AStallSkipsAheadAndTheGameThenRunsBehindByTheRest) {
    WindowClock clock;
    std::int64_t stage = clock.stageTarget(1000000, 1000000, kFrameRate);
    ASSERT_EQ(stage, 1000000);

    // Five seconds without a loop iteration: one step covers eight frames, not 150.
    stage = clock.stageTarget(6000000, stage, kFrameRate);
    EXPECT_EQ(stage, 1000000 + kMostPerStep);
    const std::int64_t lag = 6000000 - stage;
    EXPECT_EQ(clock.lagMicros(), lag);

    // Afterwards the stage moves with real time again, at that distance behind it.
    EXPECT_EQ(clock.stageTarget(6000000 + kFrame, stage, kFrameRate), stage + kFrame);
    EXPECT_EQ(clock.realTimeOf(stage + 2 * kFrame), stage + 2 * kFrame + lag);
}

TEST(WindowClockTest, SkippedTimeIsNeverMadeUpLater) {
    WindowClock clock;
    std::int64_t target = clock.stageTarget(2000000, 0, kFrameRate);
    EXPECT_EQ(target, kMostPerStep);
    target = clock.stageTarget(2000000, target, kFrameRate);
    EXPECT_EQ(target, kMostPerStep) << "no real time passed: nothing more to do";
}

}  // namespace
}  // namespace app
