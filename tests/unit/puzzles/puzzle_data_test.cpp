// The puzzle-file reader on copies of level 3's real puzzle file with one fault each: every
// fault stops the load with the file, the place and the problem. Level 3 holds every kind
// but dial locks, which have their own table (dial_lock_test).
#include <gtest/gtest.h>

#include <fstream>

#include "puzzles/puzzle_set.h"
#include "test_support.h"

namespace {

using platform::Json;

// Each call parses the file anew and returns it by value, so a case can break its own copy without
// touching the next case. The path hangs on ESCAPE_LEVELS_DIR, the short name is the one the
// messages carry, and kFileBytes is passed along as the size limit.
Json levelThreePuzzles() {
    return platform::readJsonFile(std::filesystem::path(ESCAPE_LEVELS_DIR) / "level3" / "puzzles.json", "puzzles.json",
                                  engine::level_limits::kFileBytes);
}

// Wraps the document in a root node that carries the file name, which is why the expected messages
// begin with puzzles.json. The level 3 tables go in beside it, because a flag, item, view or zoom
// shot number can only be judged against what the level has.
puzzles::PuzzleSet readPuzzles(const Json& file) {
    return puzzles::readPuzzleSet(platform::DataNode(file, {"puzzles.json", ""}), test_support::levelTables(3));
}

TEST(PuzzleData, TheRealFileReadsAndNamesItsInstancesByZoomShot) {
    const puzzles::PuzzleSet set = readPuzzles(levelThreePuzzles());
    EXPECT_EQ(set.swapGrid(25).tiles(), 6);
    // The two kinds of lookup differ on a miss: twoTargetAt answers null for a zoom shot without
    // such a puzzle, while dialLock throws std::out_of_range.
    EXPECT_EQ(set.twoTargetAt(26)->item, 14);
    EXPECT_EQ(set.twoTargetAt(7), nullptr);
    EXPECT_THROW(set.dialLock(4), std::out_of_range);
}

// One row makes one change to the real file and gives the whole message expected for it.
struct PuzzleDataFault {
    const char* name;
    const char* pointer;  // where the fault goes
    // The text is parsed as JSON, so a string value needs its own quotes inside the literal, as in
    // "\"own\"", while 46 or [] stand as they are.
    std::string value;    // JSON; empty removes the value
    const char* message;
};

using test_support::listOf;

// GoogleTest finds this overload through the type's namespace and prints the row's name when a
// case fails.
void PrintTo(const PuzzleDataFault& c, std::ostream* os) { *os << c.name; }

// Pointers and messages both count list entries from 0: /toggles/0/precondition is reported as
// toggles[0].precondition. A missing or unknown key is reported at the object around it, so
// removing clickHandler names clickOrders[0]. The rows lean on the real file's contents; the
// duplicate on zoom shot 22, for one, needs clickOrders[0] to stay there.
const PuzzleDataFault kPuzzleDataFaults[] = {
    {"MisspeltKey", "/toggle", "[]", "puzzles.json: top level: unknown key \"toggle\""},
    {"UnknownRoomLook", "/roomLook", "\"own\"", "puzzles.json: roomLook: expected child or ownLabels"},
    {"NoOrderGlowForClickOrders", "/orderGlow", "", "puzzles.json: top level: missing \"orderGlow\""},
    {"KindNotAList", "/toggles", "{}", "puzzles.json: toggles: expected a list"},
    {"MisspeltInstanceKey", "/toggles/0/solvedflag", "18", "puzzles.json: toggles[0]: unknown key \"solvedflag\""},
    {"FlagTheLevelLacks", "/toggles/0/precondition", "46", "puzzles.json: toggles[0].precondition: expected a whole number from 1 to 45"},
    {"ZoomShotTheLevelLacks", "/toggles/1/zoomShot", "0", "puzzles.json: toggles[1].zoomShot: expected a whole number from 1 to 28"},
    {"ItemTheLevelLacks", "/toggles/0/prizes/0", "27", "puzzles.json: toggles[0].prizes[0]: expected a whole number from 1 to 26"},
    {"ViewTheLevelLacks", "/swapGrids/0/view", "4", "puzzles.json: swapGrids[0].view: expected a whole number from 1 to 3"},
    {"TwoPuzzlesOnOneZoomShot", "/toggles/1/zoomShot", "22", "puzzles.json: toggles[1].zoomShot: zoom shot 22 already holds clickOrders[0]"},
    {"TargetOnAnotherItemsZoomShot", "/twoTargets/1",
     R"({"item": 23, "first": {"zoomShot": 2, "useFlag": 2, "guardFlag": 26, "order": ["test"]},
                     "second": {"zoomShot": 18, "useFlag": 22, "guardFlag": 27, "order": ["test"]}})",
     "puzzles.json: twoTargets[1]: zoom shot 2 already holds twoTargets[0]"},
    {"ButtonThePanelLacks", "/clickOrders/0/order/0", "4", "puzzles.json: clickOrders[0].order[0]: expected a whole number from 1 to 3"},
    {"ClickOrderWithoutHandler", "/clickOrders/0/clickHandler", "", "puzzles.json: clickOrders[0]: missing \"clickHandler\""},
    {"GridStartShort", "/swapGrids/1/start", "[3, 5, 2, 6, 4]", "puzzles.json: swapGrids[1].start: expected 6 tiles, rows × columns"},
    {"GridGoalOfOtherPictures", "/swapGrids/1/goal/0", "1", "puzzles.json: swapGrids[1].goal: the goal holds other pictures than the start"},
    {"GridDeselectUnknown", "/swapGrids/0/deselect", "\"later\"", "puzzles.json: swapGrids[0].deselect: expected atOnce or afterPause"},
    {"GlowColourNotHex", "/swapGrids/1/highlight/colour", "\"teal\"", "puzzles.json: swapGrids[1].highlight.colour: expected a colour #rrggbb"},
    {"ItemStepWithoutFlag", "/clickOrders/0/itemStep/flag", "", "puzzles.json: clickOrders[0].itemStep: missing \"flag\""},
    {"SubTargetNotAPair", "/swapGrids/1/itemStep/subTargets/0", "[1]", "puzzles.json: swapGrids[1].itemStep.subTargets[0]: expected [item, flag]"},
    {"RoomLookWithoutLooks", "/clickOrders/0/roomLook/looks", "", "puzzles.json: clickOrders[0].roomLook: missing \"looks\""},
    {"UnknownTargetWork", "/twoTargets/1/first/order/0", "\"wait\"", "puzzles.json: twoTargets[1].first.order[0]: expected stop, test, openGate or offer"},
    {"TargetsOnOneZoomShot", "/twoTargets/1/second/zoomShot", "10", "puzzles.json: twoTargets[1].second.zoomShot: the two targets are one zoom shot"},
    // Every count has a limit the game can honour.
    {"TooManyButtons", "/clickOrders/0/buttons", "65", "puzzles.json: clickOrders[0].buttons: expected a whole number from 1 to 64"},
    {"OrderTooLong", "/clickOrders/0/order", listOf(65, "1"), "puzzles.json: clickOrders[0].order: has 65 entries; at most 64"},
    {"TooManyToggleTiles", "/toggles/0/solution", listOf(65, "1"), "puzzles.json: toggles[0].solution: has 65 entries; at most 64"},
    {"GridTooWide", "/swapGrids/1/columns", "7", "puzzles.json: swapGrids[1].columns: expected a whole number from 1 to 6"},
    {"TooManyPrizes", "/toggles/0/prizes", listOf(33, "1"), "puzzles.json: toggles[0].prizes: has 33 entries; at most 32"},
    {"TooManyLooks", "/clickOrders/0/roomLook/looks", listOf(33, R"([1, "a2"])"),
     "puzzles.json: clickOrders[0].roomLook.looks: has 33 entries; at most 32"},
};

class PuzzleDataBadCase : public testing::TestWithParam<PuzzleDataFault> {};

TEST_P(PuzzleDataBadCase, StopsTheLoadAtItsPlace) {
    const PuzzleDataFault& c = GetParam();
    Json file = levelThreePuzzles();
    // A row's path must have an existing parent in the real file. Only the last step may be new,
    // which is how the misspelt keys get in.
    const Json::json_pointer at(c.pointer);
    // A value is removed through its parent, since JSON erases a member from the object that holds
    // it. The removing rows therefore have to name object keys, not list positions.
    if (c.value.empty())
        file.at(at.parent_pointer()).erase(at.back());
    else
        file[at] = Json::parse(c.value);
    try {
        readPuzzles(file);
        // Reaching this line means the fault went unnoticed. An exception of another type is not
        // caught here and fails the case through GoogleTest.
        ADD_FAILURE() << "loaded";
    } catch (const platform::DataError& e) {
        // The full text is compared, so rewording a reader message means changing its row too.
        EXPECT_EQ(std::string(e.what()), c.message);
    }
}

// The row name becomes part of the test name, so it must be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Faults, PuzzleDataBadCase, testing::ValuesIn(kPuzzleDataFaults),
                         [](const testing::TestParamInfo<PuzzleDataFault>& info) { return std::string(info.param.name); });

}  // namespace
