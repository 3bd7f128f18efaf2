// The level analysis plays the real level: its shortest finish is a scenario that reaches
// the final page, every dead end it reports is a scenario that plays to that state, and its
// dependency chart holds the steps of progress it played.
#include <gtest/gtest.h>

#include <algorithm>
#include <iomanip>
#include <sstream>

#include "app/tools/dependency_chart.h"
#include "app/tools/level_analysis.h"
#include "app/script/scenario_runner.h"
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

// The search's time is measured by the benchmarks, not here: a loaded machine must not fail
// a proof.
const app::AnalysisOptions kUnhurried{600};

class LevelAnalysisTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { library = &test_support::gameLibrary(); }
    static platform::Library* library;

    static int play(const std::vector<std::string>& script, std::string& output, const std::string& check = {},
                    const levels::LevelCatalog& levels = test_support::levelCatalog()) {
        std::ostringstream out;
        app::RunnerOptions options;
        options.levels = &levels;
        app::ScenarioRunner runner(*library, options, out);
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
    app::LevelAnalysis analysis = app::analyseLevel(*library, test_support::levelCatalog(), 1, kUnhurried);
    ASSERT_TRUE(analysis.complete) << analysis.states << " states in " << analysis.seconds << " s";
    ASSERT_GT(analysis.shortestFinish, 0);
    EXPECT_GT(analysis.states, analysis.shortestFinish);

    std::string output;
    EXPECT_EQ(play(analysis.finishScript, output, "expect record 1 size == 0"), 0) << output;
    EXPECT_NE(output.find(" 0 failed"), std::string::npos) << output;

    // The chart says what the walkthrough shows: the matches light the candle, and the
    // jewellery box's lock gives the fuse.
    std::ostringstream chart;
    app::writeDependencyChart(analysis, test_support::levelCatalog(), chart);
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

// Every real level is finishable from every state it reaches, its puzzles played by their
// own moves (level 3's swap grids, level 2's symbol stop) and leaving and continuing among
// the actions; its shortest finish plays to the final page.
struct RealLevelCase {
    int level;
    // Part of the key of a state that only a tap off the middle of a spot reaches; none: no check.
    const char* offCentre = nullptr;
};

void PrintTo(const RealLevelCase& c, std::ostream* os) { *os << "level " << c.level; }

class RealLevelTest : public LevelAnalysisTest, public ::testing::WithParamInterface<RealLevelCase> {};

TEST_P(RealLevelTest, HasNoDeadEndsAndItsShortestFinishPlaysToTheFinalPage) {
    if (kSanitized) GTEST_SKIP() << "level exploration is left to the unsanitized build";
    const RealLevelCase& c = GetParam();
    app::LevelAnalysis analysis = app::analyseLevel(*library, test_support::levelCatalog(), c.level, kUnhurried);
    ASSERT_TRUE(analysis.complete) << analysis.states << " states in " << analysis.seconds << " s";
    std::ostringstream report;
    EXPECT_EQ(app::reportAnalysis(analysis, report), 0) << report.str().substr(0, 4000);
    EXPECT_NE(report.str().find("level " + std::to_string(c.level) + ": finishable from all "), std::string::npos);
    std::string output;
    EXPECT_EQ(play(analysis.finishScript, output), 0) << output;
    EXPECT_NE(output.find(" 0 failed"), std::string::npos) << output;
    if (c.offCentre) {
        EXPECT_TRUE(std::any_of(analysis.stateKeys.begin(), analysis.stateKeys.end(),
                                [&](const std::string& key) { return key.find(c.offCentre) != std::string::npos; }))
            << "no state has " << std::quoted(c.offCentre);
    }
}

// Every level of the catalog, with the states some must reach. Level 1: the envelope's
// inspection window covers the middle of the painting; a finger on the rest of it opens its
// close-up (zoom shot 15) under the window, whose close button the close-up's arrows then
// hide; with the close-up opened first and the window over it, the close button shows.
std::vector<RealLevelCase> realLevelCases() {
    std::vector<RealLevelCase> cases;
    for (int level = 1; level <= test_support::levelCatalog().count(); ++level) cases.push_back({level});
    cases.at(0).offCentre = " V4 Z15 Wa1 La3 A0010 ";
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Levels, RealLevelTest, ::testing::ValuesIn(realLevelCases()),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

// Variants of level 2's data under tests/fixtures/levels/, each one change away from the
// real level: a decoy order that uses up the lens the level still needs, and a door key
// that fits nowhere.
struct VariantCase {
    const char* folder;
    bool finishable;  // some path still reaches the final page
};

void PrintTo(const VariantCase& c, std::ostream* os) { *os << c.folder; }

class LevelVariantTest : public LevelAnalysisTest, public ::testing::WithParamInterface<VariantCase> {
protected:
    void SetUp() override {
        if (kSanitized) GTEST_SKIP() << "level exploration is left to the unsanitized build";
        std::string error;
        ASSERT_TRUE(variant.replaceLevel(2, std::string(ESCAPE_TEST_FIXTURES) + "/levels/" + GetParam().folder, error))
            << error;
    }

    // The game's levels with level 2 replaced by the variant; the game's own stay as they are.
    levels::LevelCatalog variant = test_support::levelCatalog();
};

TEST_P(LevelVariantTest, ItsDeadEndsAreFoundAndEachScenarioReachesItsState) {
    app::LevelAnalysis analysis = app::analyseLevel(*library, variant, 2, kUnhurried);
    ASSERT_TRUE(analysis.complete) << analysis.states << " states in " << analysis.seconds << " s";
    ASSERT_FALSE(analysis.deadEnds.empty());
    std::ostringstream report;
    EXPECT_EQ(app::reportAnalysis(analysis, report), 1);
    if (GetParam().finishable) {
        EXPECT_GT(analysis.shortestFinish, 0);
        EXPECT_LT(analysis.deadEnds.size(), std::size_t(analysis.states));
        // The decoy's order lies on the way to the door: whoever has taken the lens (item 9)
        // and not yet put it in the spyglass (flag 17) loses it there. Every dead end is one
        // of those; a key opens with "F", a mark per flag, then " T" and a mark per item.
        for (const auto& d : analysis.deadEnds) {
            EXPECT_EQ(d.state[d.state.find(" T") + 2 + 9 - 1], '1') << d.state;
            EXPECT_EQ(d.state[17], '0') << d.state;
        }
    } else {
        EXPECT_EQ(analysis.shortestFinish, -1);
        EXPECT_EQ(analysis.deadEnds.size(), std::size_t(analysis.states));
        EXPECT_NE(report.str().find("; no finish reachable\n"), std::string::npos);
    }
    // The first and the last found, each ending in the checks of the state it names.
    for (const auto* d : {&analysis.deadEnds.front(), &analysis.deadEnds.back()}) {
        EXPECT_NE(std::find(d->script.begin(), d->script.end(), "expect viewframe == " + d->state.substr(
                                d->state.find(" V") + 2, d->state.find(" Z") - d->state.find(" V") - 2)),
                  d->script.end());
        std::string output;
        EXPECT_EQ(play(d->script, output, {}, variant), 0) << d->state << "\n" << output;
        EXPECT_NE(output.find(" 0 failed"), std::string::npos) << output;
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, LevelVariantTest,
                         ::testing::Values(VariantCase{"decoy", true}, VariantCase{"unfinishable", false}),
                         [](const auto& info) { return std::string(info.param.folder); });

TEST_F(LevelAnalysisTest, ALevelTheCatalogLacksIsNoProof) {
    app::LevelAnalysis analysis = app::analyseLevel(*library, test_support::levelCatalog(), 99);
    std::ostringstream out;
    EXPECT_EQ(app::reportAnalysis(analysis, out), 1);
    EXPECT_EQ(out.str(), "level 99: no such level\n");
}

}  // namespace
