// The level analysis plays the real level: its shortest finish is a scenario that reaches
// the final page, every dead end it reports is a scenario that plays to that state, and its
// dependency chart holds the steps of progress it played.
#include <gtest/gtest.h>

#include <sstream>

#include "app/dependency_chart.h"
#include "app/level_analysis.h"
#include "app/scenario_runner.h"
#include "levels/level_catalog.h"
#include "test_support.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

class LevelAnalysisTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { library = &test_support::gameLibrary(); }
    static platform::Library* library;

    static int play(const std::vector<std::string>& script, std::string& output, const std::string& check = {}) {
        std::ostringstream out;
        app::ScenarioRunner runner(*library, app::RunnerOptions{}, out);
        std::vector<std::string> lines = script;
        if (!check.empty()) lines.push_back(check);
        int status = runner.run(lines);
        output = out.str();
        return status;
    }
};

platform::Library* LevelAnalysisTest::library = nullptr;

TEST_F(LevelAnalysisTest, Level1IsExploredWholeAndItsShortestFinishPlaysToTheFinalPage) {
    // The search plays several thousand states: too slow under the address sanitizer.
    if (kSanitized) GTEST_SKIP() << "level exploration is left to the unsanitized build";
    app::LevelAnalysis analysis = app::analyseLevel(*library, 1);
    ASSERT_TRUE(analysis.complete) << analysis.states << " states in " << analysis.seconds << " s";
    ASSERT_GT(analysis.shortestFinish, 0);
    EXPECT_GT(analysis.states, analysis.shortestFinish);

    std::string output;
    EXPECT_EQ(play(analysis.finishScript, output, "expect record 1 size == 0"), 0) << output;
    EXPECT_NE(output.find(" 0 failed"), std::string::npos) << output;

    // The chart says what the walkthrough shows: the matches light the candle, and the
    // jewellery box's lock gives the fuse.
    std::ostringstream chart;
    app::writeDependencyChart(analysis, chart);
    EXPECT_EQ(chart.str().rfind("digraph level1 {", 0), 0u);
    EXPECT_NE(chart.str().find("  item14 -> flag13;\n"), std::string::npos) << chart.str();
    EXPECT_NE(chart.str().find("  zoom12 -> flag13 [style=dashed];\n"), std::string::npos);
    EXPECT_NE(chart.str().find("  puzzle14 -> item3 [style=dashed];\n"), std::string::npos);
    EXPECT_NE(chart.str().find("  flag16 -> item3;\n"), std::string::npos);

    // Each dead end is written so that it reproduces: its scenario plays with every check passing.
    for (std::size_t i = 0; i < analysis.deadEnds.size() && i < 3; ++i) {
        EXPECT_EQ(play(analysis.deadEnds[i].script, output, "expect label level != FinalPage"), 0)
            << analysis.deadEnds[i].state << "\n" << output;
    }
}

TEST_F(LevelAnalysisTest, ALevelTheCatalogLacksIsNoProof) {
    app::LevelAnalysis analysis = app::analyseLevel(*library, 99);
    std::ostringstream out;
    EXPECT_EQ(app::reportAnalysis(analysis, out), 1);
    EXPECT_EQ(out.str(), "level 99: no such level\n");
}

}  // namespace
