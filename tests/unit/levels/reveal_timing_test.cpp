// A close-up that gives an item plays each of its animations in under half a second, so that
// the item can be taken about when the player sees the container open (the item takes taps
// only from the end label on). Levels 1 and 2, as authored in assets/.
#include <gtest/gtest.h>

#include <string>

#include "platform/runtime/library.h"
#include "test_support.h"

namespace {

// Half a second at the content's 30 frames a second.
constexpr int kLongestRunFrames = 15;

const platform::Symbol* symbolOf(const platform::Library& library, const platform::Symbol* parent,
                                 const std::string& child) {
    const platform::Placement* placed = parent ? parent->findChild(child) : nullptr;
    return placed ? library.find(placed->symbol) : nullptr;
}

bool offersAnItem(const platform::Symbol& closeUp) {
    for (const platform::Placement& child : closeUp.children)
        if (child.name.rfind("obj", 0) == 0) return true;
    return false;
}

class RevealTimingTest : public ::testing::TestWithParam<int> {};

TEST_P(RevealTimingTest, EveryAnimationOfACloseUpThatGivesAnItemIsShort) {
    const int level = GetParam();
    const platform::Library& library = test_support::gameLibrary();
    const platform::Symbol* holder = symbolOf(library, library.find("Root"), "StartGameMc");
    const platform::Symbol* levelClip = symbolOf(library, holder, "MainGameMc" + std::to_string(level));
    ASSERT_TRUE(levelClip);
    int checked = 0;
    for (int view = 1; view <= 4; ++view) {
        const platform::Symbol* wall = symbolOf(library, levelClip, "Clip" + std::to_string(view));
        if (!wall) continue;
        for (const platform::Placement& spot : wall->children) {
            if (spot.name.size() < 2 || spot.name[0] != 'm') continue;
            const platform::Symbol* closeUp = symbolOf(library, library.find(spot.symbol), spot.name + "_1");
            if (!closeUp || !offersAnItem(*closeUp)) continue;
            ++checked;
            for (std::size_t i = 1; i < closeUp->labels.size(); ++i) {
                const platform::FrameLabel& from = closeUp->labels[i - 1];
                const platform::FrameLabel& to = closeUp->labels[i];
                EXPECT_LE(to.frame - from.frame, kLongestRunFrames)
                    << closeUp->id << " from " << from.name << " to " << to.name;
            }
        }
    }
    EXPECT_GT(checked, 10) << "the close-ups that give items were not found";
}

INSTANTIATE_TEST_SUITE_P(Levels, RevealTimingTest, ::testing::Values(1, 2),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
