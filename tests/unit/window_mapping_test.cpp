/*
 * Checks windowToStage, which scales a window point to stage units by stage size over window size,
 * each axis by itself. The stage is 800x480 unless the caller gives another size. Points outside
 * the window are not clamped, and an axis whose window size is zero or negative maps to 0.
 */
#include "platform/window_mapping.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

struct MappingCase {
    const char* what;
    double wx, wy;
    int windowW, windowH;
    double stageX, stageY;
};

TEST(WindowToStageTest, StretchesEachAxisToTheWindow) {
    // In the wide and short case, x is 800 * 800 / 1600 = 400 and y is 120 * 480 / 240 = 240.
    const MappingCase cases[] = {
        {"same size, top left", 0, 0, 800, 480, 0, 0},
        {"same size, bottom right", 800, 480, 800, 480, 800, 480},
        {"odd size, top left", 0, 0, 1601, 961, 0, 0},
        {"odd size, bottom right", 1601, 961, 1601, 961, 800, 480},
        {"odd size, centre", 800.5, 480.5, 1601, 961, 400, 240},
        {"odd size, one pixel in", 1, 1, 1601, 961, 800.0 / 1601, 480.0 / 961},
        {"1x1, top left", 0, 0, 1, 1, 0, 0},
        {"1x1, centre", 0.5, 0.5, 1, 1, 400, 240},
        {"1x1, bottom right", 1, 1, 1, 1, 800, 480},
        {"wide and short: x halves, y doubles", 800, 120, 1600, 240, 400, 240},
        {"narrow and tall: x doubles, y halves", 100, 480, 400, 960, 200, 240},
        {"outside the window while dragging", -10, 1000, 1600, 960, -5, 500},
    };
    for (const MappingCase& c : cases) {
        const Point p = windowToStage(c.wx, c.wy, c.windowW, c.windowH);
        EXPECT_NEAR(p.x, c.stageX, 1e-9) << c.what;
        EXPECT_NEAR(p.y, c.stageY, 1e-9) << c.what;
    }
}

TEST(WindowToStageTest, UsesTheGivenStageSize) {
    // 300 * 1000 / 600 = 500 across and 100 * 200 / 400 = 50 down.
    const Point p = windowToStage(300, 100, 600, 400, 1000, 200);
    EXPECT_DOUBLE_EQ(p.x, 500);
    EXPECT_DOUBLE_EQ(p.y, 50);
}

TEST(WindowToStageTest, DegenerateWindowAxisMapsToZeroWithoutAffectingTheOther) {
    // The sound axis still scales as usual: 240 * 480 / 960 = 120.
    const Point zeroWidth = windowToStage(10, 240, 0, 960);
    EXPECT_EQ(zeroWidth.x, 0);
    EXPECT_DOUBLE_EQ(zeroWidth.y, 120);

    const Point zeroHeight = windowToStage(400, 10, 1600, 0);
    EXPECT_DOUBLE_EQ(zeroHeight.x, 200);
    EXPECT_EQ(zeroHeight.y, 0);

    const Point negative = windowToStage(5, 5, -1, -1);
    EXPECT_EQ(negative.x, 0);
    EXPECT_EQ(negative.y, 0);
}

}  // namespace
}  // namespace platform
