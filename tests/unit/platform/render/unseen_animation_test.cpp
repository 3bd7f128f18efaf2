// What a close-up hides costs nothing: in room 2, once the pendulum hangs in the wall clock
// it swings on and on in the room look, and a close-up opened over the wall covers it. The
// close-up standing still then damages nothing where the clock is (the score and countdown
// still change once a second), and the stage wants no frame pass, so a host sleeps until
// its next timer. On the wall itself the same swing is seen and does both.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

#include "app/frame_picture.h"
#include "app/script/scenario_runner.h"
#include "app/script/state_queries.h"
#include "platform/runtime/clip.h"
#include "test_support.h"
#include "walkthrough_screens.h"

namespace {

bool anyPlaying(const platform::Clip& clip) {
    if (clip.isPlaying()) return true;
    for (const auto& child : clip.children())
        if (anyPlaying(*child)) return true;
    return false;
}

struct StillScreen {
    const char* name;
    const char* afterLine;
    bool pendulumSeen;
};

void PrintTo(const StillScreen& screen, std::ostream* os) { *os << "after \"" << screen.afterLine << "\""; }

class UnseenAnimationTest : public ::testing::TestWithParam<StillScreen> {};

TEST_P(UnseenAnimationTest, APendulumBehindACloseUpDamagesNothingAndWakesNothing) {
    std::ostringstream out;
    app::ScenarioRunner runner(test_support::gameLibrary(), test_support::gameRunnerOptions(), out);
    ASSERT_EQ(test_support::playWalkthroughTo(runner, {2, GetParam().afterLine}), 0) << out.str();
    app::Session& session = runner.session();
    platform::Clip* clock = app::findClip(session, "level.Clip2.m10");
    ASSERT_NE(clock, nullptr);
    ASSERT_TRUE(anyPlaying(*clock)) << "the pendulum should be swinging in the room look";

    app::FramePainter painter;
    painter.damage(session, false);  // the first picture is all of the stage
    const auto wanted = [&] {
        return session.stage().framePassWanted(
            [&](const platform::Clip& clip) { return clip.hasFrameActions() || painter.shows(clip); });
    };
    const platform::Rect clockArea = clock->stageBounds();
    int damaged = 0;
    for (int step = 0; step < 10; ++step) {
        ASSERT_EQ(runner.run({"wait 100"}), 0) << out.str();
        for (const platform::Rect& r : painter.damage(session, false))
            if (r.intersects(clockArea)) {
                ++damaged;
                break;
            }
    }
    if (GetParam().pendulumSeen) {
        EXPECT_GT(damaged, 0);
        EXPECT_TRUE(wanted());
    } else {
        EXPECT_EQ(damaged, 0) << "a still close-up repainted the clock's area in " << damaged << " of 10 pictures";
        EXPECT_FALSE(wanted()) << "frame passes are asked for though nothing they do is seen";
    }
}

INSTANTIATE_TEST_SUITE_P(Room2, UnseenAnimationTest,
                         ::testing::Values(StillScreen{"OnTheWall", "expect complete 10 == 1", true},
                                           StillScreen{"InCloseUp11", "tap level.Clip2.m11", false},
                                           StillScreen{"InCloseUp15", "tap level.Clip2.m15", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
