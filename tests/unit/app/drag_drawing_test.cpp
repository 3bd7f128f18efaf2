// Between the game's frame passes the dragged item is drawn heading for the finger, while
// what the game reads of the drag proxy (its place, every drop test) stays the pass's; when
// the finger lifts the drawing is back on the proxy's own place.
#include "app/drag_drawing.h"

#include <gtest/gtest.h>

#include <sstream>

#include "app/script/scenario_runner.h"
#include "app/script/state_queries.h"
#include "test_support.h"
#include "walkthrough_screens.h"

namespace {

TEST(DragDrawingTest, TheProxyIsDrawnTowardTheFingerBetweenPassesOnly) {
    std::ostringstream out;
    app::ScenarioRunner runner(test_support::gameLibrary(), test_support::gameRunnerOptions(), out);
    ASSERT_EQ(test_support::playWalkthroughTo(runner, {1, "expect held == 14"}), 0) << out.str();
    app::Session& session = runner.session();
    platform::Stage& stage = session.stage();
    platform::Clip* icon = app::findClip(session, "level.PAN_MC.CONT_MC.md14");
    ASSERT_NE(icon, nullptr);
    const platform::Rect at = icon->stageBounds();
    app::DragDrawing drawing;
    EXPECT_FALSE(drawing.following(session)) << "no drag yet";

    session.pointerPress({at.x + at.w / 2, at.y + at.h / 2});
    stage.advanceTo(stage.nextFrameTime());
    session.pointerMove({300, 200});
    stage.advanceTo(stage.nextFrameTime());  // the proxy moves toward the finger at the pass
    ASSERT_TRUE(drawing.following(session));
    platform::Clip* proxy = app::findClip(session, "level.called");
    ASSERT_NE(proxy, nullptr);
    const double passX = proxy->x(), passY = proxy->y();

    // Half a pass later the drawing is half way from the pass's place to the finger.
    stage.advanceTo(stage.nowMicros() + 1000000 / stage.frameRate() / 2);
    drawing.place(session);
    EXPECT_NEAR(proxy->drawnOffset().x, (300 - passX) / 2, 0.5);
    EXPECT_NEAR(proxy->drawnOffset().y, (200 - passY) / 2, 0.5);
    EXPECT_EQ(proxy->x(), passX) << "the game's own place stays the pass's";
    EXPECT_EQ(proxy->y(), passY);

    session.pointerRelease({300, 200});
    drawing.place(session);
    EXPECT_FALSE(drawing.following(session));
    EXPECT_EQ(proxy->drawnOffset().x, 0);
    EXPECT_EQ(proxy->drawnOffset().y, 0);
}

}  // namespace
