// Where the hint opens a level's walkthrough: the step a player has reached, from the level's
// own state, on each level's real table of steps (levels/level<k>/walkthrough_steps.json),
// and the reader of that table, whose every fault names the file, the place and the problem.
#include <gtest/gtest.h>

#include <numeric>
#include <optional>

#include "engine/level_limits.h"
#include "levels/level_catalog.h"
#include "levels/walkthrough_steps.h"
#include "test_support.h"

namespace {

using engine::ProgressMarks;
using platform::Json;

// Marks are numbered from 1, so oneTo(3) gives 1, 2, 3 and oneTo(0) gives an empty list. The
// argument becomes the vector's size and must not be negative.
std::vector<int> oneTo(int last) {
    std::vector<int> all(last);
    std::iota(all.begin(), all.end(), 1);
    return all;
}

// Every mark of a level set: a player at the exit door, all else done.
ProgressMarks everything(int level) {
    // The level's counts serve as its highest numbers. The three lists go in by position, as
    // flags, items taken and zoom shots, and a swap would still compile because all three have the
    // same type.
    const engine::LevelDefinition& d = test_support::levelTables(level);
    return {oneTo(d.flags), oneTo(d.items), oneTo(d.zoomShots)};
}

// The same without some marks.
ProgressMarks everythingBut(int level, const ProgressMarks& missing) {
    ProgressMarks all = everything(level);
    // A number in `gone` that the full list lacks is passed over silently, so a wrong number in a
    // case's missing marks removes nothing and shows only through the step expected.
    auto drop = [](std::vector<int>& from, const std::vector<int>& gone) {
        std::erase_if(from, [&](int n) { return std::find(gone.begin(), gone.end(), n) != gone.end(); });
    };
    drop(all.flags, missing.flags);
    drop(all.takenItems, missing.takenItems);
    drop(all.completeZoomShots, missing.completeZoomShots);
    return all;
}

// One row of the table below: a state of play and the number of the step it should lead to. An
// empty step stands for a null result from reachedStep.
struct ReachedCase {
    const char* name;
    int level;
    ProgressMarks marks;  // flags, items taken, zoom shots complete
    bool allBut;          // marks are the ones missing from every mark of the level
    std::optional<int> step;

    // With allBut set and no marks listed, nothing is dropped and the player has every mark, which
    // is how the AtTheDoor rows are made.
    ProgressMarks now() const { return allBut ? everythingBut(level, marks) : marks; }
};

// GoogleTest finds this by argument type and prints the case's name in its messages instead of the
// raw bytes of the struct.
void PrintTo(const ReachedCase& c, std::ostream* os) { *os << c.name; }

// Marks of later steps don't move the player past an unfinished one. In
// Level3PouchBeforeTheEngraving flag 45, items 3 and 25 and zoom shot 4 are there, but step 0 adds
// flag 21, so the answer stays 0; Level3OrreryWound has 21 as well and gets to 2. Level1KeypadLeft
// works the other way: every mark but flag 25, item 19 and zoom shots 15 and 22 gives step 24.
const ReachedCase kReachedCases[] = {
    {"Level1Fresh", 1, {}, false, 1},
    {"Level1MatchboxAndEnvelopeTaken", 1, {{}, {13, 14}, {}}, false, 2},
    {"Level1CandleLitHalfway", 1, {{13}, {13, 14}, {}}, false, 2},
    {"Level1HalfWay", 1,
     {{1, 2, 3, 5, 6, 11, 12, 13, 14, 16, 18, 19, 21, 26, 27, 28, 29, 35}, {1, 2, 3, 5, 6, 7, 11, 12, 13, 14, 17},
      {1, 2, 3, 5, 10, 11, 12, 14, 16, 18, 24, 25}},
     false, 13},
    {"Level1KeypadLeft", 1, {{25}, {19}, {15, 22}}, true, 24},
    {"Level1AtTheDoor", 1, {}, true, 25},
    {"Level2Fresh", 2, {}, false, 1},
    {"Level2LampBoardDone", 2, {{1, 2, 15}, {1, 9}, {1, 3}}, false, 2},
    {"Level2MoonDialsBeforeTheClock", 2, {{1, 2, 5, 6, 15}, {1, 3, 9}, {1, 3, 10, 11}}, false, 2},
    {"Level2HalfWay", 2,
     {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15}, {1, 2, 3, 4, 5, 6, 7, 9}, {1, 3, 4, 6, 8, 10, 11, 15, 16, 20, 21}},
     false, 7},
    {"Level2AtTheDoor", 2, {}, true, 13},
    {"Level3Fresh", 3, {}, false, 0},
    {"Level3PouchBeforeTheEngraving", 3, {{45}, {3, 25}, {4}}, false, 0},
    {"Level3OrreryWound", 3, {{1, 21, 45}, {3, 25}, {4}}, false, 2},
    {"Level3HalfWay", 3,
     {{1, 2, 12, 18, 20, 21, 22, 27, 34, 35, 36, 37, 38, 39, 40, 41, 42, 44, 45}, {1, 3, 9, 12, 14, 15, 22, 23, 24, 25},
      {1, 2, 4, 10, 14, 16, 18, 25, 26, 27, 28}},
     false, 9},
    {"Level3ChestLeft", 3, {{3}, {}, {}}, true, 17},
    {"Level3AtTheDoor", 3, {}, true, 18},
};

class ReachedStepCase : public testing::TestWithParam<ReachedCase> {
protected:
    // Asking for the catalogue here makes trouble in getting it show in the suite's set-up, before
    // the first case runs.
    static void SetUpTestSuite() { test_support::levelCatalog(); }
};

TEST_P(ReachedStepCase, IsTheFirstStepNotDone) {
    const ReachedCase& c = GetParam();
    const engine::WalkthroughStep* step = engine::reachedStep(test_support::levelCatalog().walkthroughSteps(c.level), c.now());
    // Both must be present or both absent. The assertion ends the test on a mismatch, so the
    // optional is read below only when it holds a number.
    ASSERT_EQ(step != nullptr, c.step.has_value());
    if (step) {
        EXPECT_EQ(step->number, *c.step);
    }
}

// The names become part of the test names, so each must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Levels, ReachedStepCase, testing::ValuesIn(kReachedCases),
                         [](const testing::TestParamInfo<ReachedCase>& info) { return std::string(info.param.name); });

// Steps that add nothing (a turn to another wall; the door, whose end is the final page)
// lead into the step after them.
TEST(ReachedStep, AStepAddingNothingLeadsIntoTheNext) {
    // Steps 2, 3 and 5 add nothing; only flag 1 (step 1) and flag 2 (step 4) tell how far the
    // player is.
    const std::vector<engine::WalkthroughStep> steps{
        {1, 0, {{1}, {}, {}}}, {2, 5, {}}, {3, 6, {}}, {4, 9, {{2}, {}, {}}}, {5, 12, {}}};
    struct Case {
        ProgressMarks now;
        int step;
    };
    // With flag 1 set, the next missing mark is flag 2 of step 4, yet the answer is 2, the start
    // of the empty run leading there. Flag 2 alone still gives 1. With both flags set, the closing
    // empty step 5 is the answer, since no mark can show it as done.
    for (const Case& c : {Case{{}, 1}, Case{{{1}, {}, {}}, 2}, Case{{{2}, {}, {}}, 1}, Case{{{1, 2}, {}, {}}, 5}}) {
        const engine::WalkthroughStep* step = engine::reachedStep(steps, c.now);
        ASSERT_NE(step, nullptr);
        EXPECT_EQ(step->number, c.step) << c.now.flags.size() << " flags";
    }
    // Without an empty step at the end, a full set of marks leaves no step to return, so callers
    // must be ready for null.
    EXPECT_EQ(engine::reachedStep({steps[0], steps[3]}, {{1, 2}, {}, {}}), nullptr) << "all done";
    EXPECT_EQ(engine::reachedStep({}, {}), nullptr) << "no table";
}

TEST(ReachedStep, EveryMarkOfAStepCounts) {
    const std::vector<engine::WalkthroughStep> steps{{1, 0, {{3}, {4}, {5}}}, {2, 1, {{6}, {}, {}}}};
    // The first three states each lack one of step 1's marks. The last has the numbers 3, 4 and 5,
    // but in the wrong lists, and also flag 6 of step 2: each list must be matched against its own
    // kind.
    for (const ProgressMarks& partly : {ProgressMarks{{3}, {4}, {}}, ProgressMarks{{3}, {}, {5}}, ProgressMarks{{}, {4}, {5}},
                                        ProgressMarks{{4, 5, 6}, {3, 5}, {3, 4}}})
        EXPECT_EQ(engine::reachedStep(steps, partly)->number, 1);
    EXPECT_EQ(engine::reachedStep(steps, {{3}, {4}, {5}})->number, 2);
}

// The reader, on copies of level 3's real table with one fault each.
Json levelThreeTable() {
    // Returned by value, so a test can damage its copy without touching another's. The size limit
    // is the engine's own for level files.
    return platform::readJsonFile(std::filesystem::path(ESCAPE_LEVELS_DIR) / "level3" / "walkthrough_steps.json",
                                  "walkthrough_steps.json", engine::level_limits::kFileBytes);
}

std::vector<engine::WalkthroughStep> readSteps(const Json& file) {
    // The node carries the file name and an empty place, from which the messages below build their
    // start. Level 3's tables supply the level number and the ranges the marks are checked
    // against.
    return levels::readWalkthroughSteps(platform::DataNode(file, {"walkthrough_steps.json", ""}),
                                        test_support::levelTables(3));
}

TEST(WalkthroughStepsFile, TheRealTableReads) {
    const std::vector<engine::WalkthroughStep> steps = readSteps(levelThreeTable());
    // front() and back() on an empty vector are undefined, so an empty table must end the test
    // here.
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.front().number, 0);
    EXPECT_EQ(steps.front().adds.flags, std::vector<int>{21});
    EXPECT_GT(steps.back().videoSeconds, steps.front().videoSeconds);
    EXPECT_EQ(test_support::levelCatalog().walkthroughSteps(3).size(), steps.size());
}

// A missing file gives an empty list and no exception, and reachedStep answers an empty list with
// null.
TEST(WalkthroughStepsFile, ALevelWithoutATableHasNoSteps) {
    EXPECT_TRUE(levels::readWalkthroughSteps(std::filesystem::path(ESCAPE_LEVELS_DIR) / "level3" / "missing.json",
                                             "missing.json", test_support::levelTables(3))
                    .empty());
}

struct StepsFault {
    const char* name;
    // A JSON pointer, counting list places from 0: /steps/1/taken/1 is the second item of the
    // second step.
    const char* pointer;  // where the fault goes
    const char* value;    // JSON; empty removes the value
    const char* message;
};

void PrintTo(const StepsFault& c, std::ostream* os) { *os << c.name; }

// Messages are compared whole, so a change of wording in the reader must be made here too. The
// places rely on the real table having at least four steps, with the lists these pointers enter.
const StepsFault kStepsFaults[] = {
    {"OtherLevel", "/level", "2", "walkthrough_steps.json: level: expected level 3, the level of this folder"},
    {"MisspeltKey", "/steps/1/flag", "[1]", "walkthrough_steps.json: steps[1]: unknown key \"flag\""},
    {"NoStepNumber", "/steps/1/step", "", "walkthrough_steps.json: steps[1]: missing \"step\""},
    {"StepsNotCountingUp", "/steps/2/step", "1", "walkthrough_steps.json: steps[2].step: the steps must count up"},
    {"NegativeTime", "/steps/0/video", "-1", "walkthrough_steps.json: steps[0].video: expected a time in seconds, 0 or more"},
    {"TimeGoingBack", "/steps/3/video", "1", "walkthrough_steps.json: steps[3].video: a step starts no earlier in the video than the one before"},
    {"FlagTheLevelLacks", "/steps/0/flags/0", "46", "walkthrough_steps.json: steps[0].flags[0]: no such flag 46"},
    {"ItemTheLevelLacks", "/steps/1/taken/1", "27", "walkthrough_steps.json: steps[1].taken[1]: no such item 27"},
    {"ZoomShotTheLevelLacks", "/steps/1/complete/0", "0", "walkthrough_steps.json: steps[1].complete[0]: no such zoom shot 0"},
    {"MarkTwice", "/steps/1/taken", "[3, 3]", "walkthrough_steps.json: steps[1].taken[1]: expected rising numbers, each once"},
    {"MarksNotAList", "/steps/1/complete", "4", "walkthrough_steps.json: steps[1].complete: expected a list of zoom shot numbers"},
};

class WalkthroughStepsBadCase : public testing::TestWithParam<StepsFault> {};

TEST_P(WalkthroughStepsBadCase, StopsTheLoadAtItsPlace) {
    const StepsFault& c = GetParam();
    Json file = levelThreeTable();
    const Json::json_pointer at(c.pointer);
    // Removal goes through the parent object, which has to exist. Assignment uses operator[],
    // which adds a key that isn't there, as MisspeltKey needs for "flag"; at() would throw
    // instead.
    if (std::string(c.value).empty())
        file.at(at.parent_pointer()).erase(at.back());
    else
        file[at] = Json::parse(c.value);
    // Only DataError is caught. An exception of another type leaves the test body and GoogleTest
    // reports it as a failure.
    try {
        readSteps(file);
        ADD_FAILURE() << "loaded";
    } catch (const platform::DataError& e) {
        EXPECT_EQ(std::string(e.what()), c.message);
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, WalkthroughStepsBadCase, testing::ValuesIn(kStepsFaults),
                         [](const testing::TestParamInfo<StepsFault>& info) { return std::string(info.param.name); });

}  // namespace
