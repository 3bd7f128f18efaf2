// Shell behaviour a player cannot reach through the screen: states that only a
// notification sets, and requests made closer together than any tap could make them.
#include <gtest/gtest.h>

#include <sstream>

#include "app/script/scenario_runner.h"
#include "levels/level_catalog.h"
#include "shell/app_shell.h"
#include "test_support.h"

namespace {

class ShellTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { library = &test_support::gameLibrary(); }
    ShellTest() : runner(*library, test_support::gameRunnerOptions(), out) {}

    int play(std::vector<std::string> lines) { return runner.run(lines); }
    shell::AppShell& shell() { return *dynamic_cast<shell::AppShell*>(runner.session().game()); }

    static platform::Library* library;
    std::ostringstream out;
    app::ScenarioRunner runner;
};

platform::Library* ShellTest::library = nullptr;

const std::vector<std::string> kToLevelSelect{"wait 6000", "ad close", "wait 2000", "tap play_btn", "tap next_btns"};

TEST_F(ShellTest, YesWhileARewardedVideoIsOnScreenOnlyClosesTheDialog) {
    ASSERT_EQ(play(kToLevelSelect), 0) << out.str();
    ASSERT_EQ(play({"tap L2", "expect y level_ad == 0"}), 0) << out.str();
    shell().state().rewardedVideoOnScreen = true;
    EXPECT_EQ(play({"tap level_ad.levelYes", "expect y level_ad == -800", "wait 1500", "expect frame L2 == 2",
                    "expect switch LevelAdShow2 == false", "expect input == true"}),
              0)
        << out.str();
}

TEST_F(ShellTest, TwoTakenRequestsWithin700MsEachRunTheirOwnContinuation) {
    ASSERT_EQ(play(kToLevelSelect), 0) << out.str();
    // Two back keys 400 ms apart in an unfinished level are two taken requests.
    auto& services = shell().services();
    auto countLines = [&](const std::string& line) {
        int n = 0;
        for (const auto& l : services.log.lines()) n += l == line;
        return n;
    };
    int before = countLines("PlayGoFun");
    ASSERT_EQ(play({"tap L1", "wait 3000"}), 0) << out.str();
    ASSERT_EQ(play({"key back", "wait 300", "ad close", "wait 100"}), 0);
    ASSERT_EQ(play({"key back", "wait 1500"}), 0);
    EXPECT_EQ(countLines("PlayGoFun") - before, 2);
    EXPECT_EQ(countLines("PlayGoFun came 2nd"), 1) << "the second finds ExitAdShow cleared by the first";
}

TEST_F(ShellTest, LeavingTheGameScreenOtherThanByHomeDropsTheLevelController) {
    ASSERT_EQ(play(kToLevelSelect), 0) << out.str();
    ASSERT_EQ(play({"tap L1", "wait 3000", "tap level.Play_level", "wait 1000",
                    "expect score == 7"}),
              0)
        << out.str();
    // No flow of the game leaves a level this way any more; should one, the controller whose
    // level clip went with the game screen must not tick on.
    runner.session().stage().root()->gotoAndStop("a2");
    EXPECT_EQ(play({"expect controller == 0", "wait 2000", "expect screen == a2"}), 0) << out.str();
    EXPECT_EQ(play({"tap play_btn", "tap next_btns", "tap L1", "expect controller == 1"}), 0) << out.str();
}

}  // namespace
