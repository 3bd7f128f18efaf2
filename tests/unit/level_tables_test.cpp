// The level-table reader on a small valid table and on copies of it with one fault each:
// every fault stops the load with the file, the place and the problem, and what is valid
// reads into the engine's layout.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/level_definition.h"
#include "test_support.h"

namespace {

using platform::Json;

// The fault cases below lean on the counts in this table. With 3 items, 5 flags and spots running
// from 1 to 4, item 4, flag 6 and zoom shot 5 are each one past the end. Raising a count here
// turns those cases into valid tables and changes the ranges quoted in their messages.
const char* const kTables = R"({
  "level": 4,
  "record": "Test-04",
  "items": 3,
  "flags": 5,
  "views": [
    {"spots": [1, 2], "arrows": [1, 0, 0, 0], "to": ["a2", 0], "items": [3]},
    {"spots": [3, 4], "arrows": [0, 1, 0, 0], "to": [0, "a1"]}
  ],
  "copies": {"2": 2},
  "uses": {"1": [1, 1, 1, 1, [2], [1], ["a1"]], "2": [], "3": []},
  "completion": {"1": [["item", 1]], "4": [["flag", 5]]},
  "windows": [{"item": 3, "kinds": [0], "values": [2]}],
  "door": {"zoomShot": 4, "lockFlag": 1, "closingDelayMs": 120, "closingFlag": 2, "showDoorFlag": 1,
           "doorPlaysWhenSet": 2, "doorPlaysWhenClear": 3, "doorFlag": 3}
})";

// The root node carries the file name and an empty place, and the expected messages start with
// that file name. A fault surfaces as a platform::DataError thrown out of this call.
engine::LevelDefinition read(const Json& tables) {
    return engine::readLevelDefinition(platform::DataNode(tables, {"tables.json", ""}));
}

TEST(LevelTables, AValidTableReadsIntoTheEngineLayout) {
    const engine::LevelDefinition d = read(Json::parse(kTables));
    EXPECT_EQ(d.level, 4);
    EXPECT_EQ(d.recordName, "Test-04");
    EXPECT_EQ(d.views, 2);
    // The table has no key for this count; its two views cover spots 1 to 2 and 3 to 4, which
    // makes four.
    EXPECT_EQ(d.zoomShots, 4);
    // The only "a2" in the table is the first destination of the first view. The row has five
    // entries, and those without a destination hold an empty text.
    EXPECT_EQ(d.GME_LBLARR[2], (std::vector<std::string>{"", "a2", "", "", ""}));
    // Views are keyed from 1 here, so the first entry of "views", the one listing item 3, is found
    // under 1.
    EXPECT_EQ(d.itemsInView.at(1), std::vector<int>{3});
    // The list is indexed by item number with slot 0 unused, so three items give four entries.
    // Only item 2 is named in the table, and the others get one copy.
    EXPECT_EQ(d.copies, (std::vector<int>{1, 1, 2, 1}));
    EXPECT_EQ(d.completion[4].front().number, 5);
    EXPECT_EQ(d.windows(), 1);
    EXPECT_EQ(d.door.zoomShot, 4);
    EXPECT_EQ(d.door.endLabel, "a3") << "left out, a door value keeps its default";
}

// One fault to plant in a fresh copy of kTables, with the exact message it must produce. An empty
// pointer stands for the whole document.
struct BadCase {
    const char* name;
    const char* pointer;  // where the fault goes; a path ending in "-" adds to a list
    const char* value;    // JSON; empty removes the value
    const char* message;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of BadCase.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

// Names become part of the test names, so they must be unique and hold only letters, digits and
// underscores. A misspelt key is added beside the correct one: "/flgas" leaves "flags" in place,
// so the unknown key is the only fault. Likewise "/windows/0/kinds/-" makes two kinds against one
// value.
const BadCase kBadCases[] = {
    {"RecordNotAText", "/record", "7", "tables.json: record: expected a text"},
    {"ItemsNotANumber", "/items", "\"many\"", "tables.json: items: expected a whole number from 1 to 1000"},
    {"MisspeltKey", "/flgas", "5", "tables.json: top level: unknown key \"flgas\""},
    {"MissingKey", "/flags", "", "tables.json: top level: missing \"flags\""},
    {"NotAnObject", "", "[]", "tables.json: top level: expected an object of level tables"},
    {"ViewItemsNotAList", "/views/0/items", "7", "tables.json: views[0].items: expected a list of whole numbers"},
    {"ViewItemNotANumber", "/views/0/items/0", "\"3\"", "tables.json: views[0].items[0]: expected a whole number"},
    {"UnknownViewKey", "/views/1/itmes", "[1]", "tables.json: views[1]: unknown key \"itmes\""},
    {"NoViews", "/views", "[]", "tables.json: views: expected a list of views"},
    {"SpotsNotAPair", "/views/0/spots", "[1]", "tables.json: views[0].spots: expected [first, last]"},
    {"ThreeArrows", "/views/1/arrows", "[0, 1, 0]", "tables.json: views[1].arrows: expected [right, left, up, down]"},
    {"DestinationNotALabel", "/views/0/to/1", "true", "tables.json: views[0].to[1]: expected a view label or 0"},
    {"UseKeyNotANumber", "/uses/x", "[]", "tables.json: uses.x: expected a whole number of 1 or more as key"},
    {"UseKeyZero", "/uses/0", "[]", "tables.json: uses.0: expected a whole number of 1 or more as key"},
    {"UseOfNoSuchItem", "/uses/4", "[]", "tables.json: uses.4: no such item"},
    {"UseRowNotAList", "/uses/2", "7", "tables.json: uses.2: expected a use row"},
    {"UseValueNotATableValue", "/uses/1/0", "null", "tables.json: uses.1[0]: expected a number, a text or a list"},
    {"CopiesOfNoSuchItem", "/copies/9", "2", "tables.json: copies.9: no such item"},
    {"CopiesNotANumber", "/copies/2", "\"2\"", "tables.json: copies.2: expected a whole number"},
    {"CompletionOfNoSuchShot", "/completion/5", "[]", "tables.json: completion.5: no such zoom shot"},
    {"CompletionOfNoSuchFlag", "/completion/4/0/1", "6", "tables.json: completion.4[0]: no such flag 6"},
    {"CompletionRuleNotAPair", "/completion/1/0", "[\"item\"]",
     "tables.json: completion.1[0]: expected [\"flag\" or \"item\", number]"},
    {"WindowKindsAndValuesDiffer", "/windows/0/kinds/-", "1", "tables.json: windows[0]: kinds and values differ in length"},
    {"WindowsNotAList", "/windows", "{}", "tables.json: windows: expected a list of windows"},
    {"NoDoor", "/door", "", "tables.json: top level: missing \"door\""},
    {"DoorOnNoSuchShot", "/door/zoomShot", "5", "tables.json: door.zoomShot: expected a whole number from 1 to 4"},
    {"DoorFlagOfNoSuchFlag", "/door/doorFlag", "6", "tables.json: door.doorFlag: expected a whole number from 1 to 5"},
    {"DoorSwitchNotASwitch", "/door/subZoom", "1", "tables.json: door.subZoom: expected true or false"},
    {"UnknownDoorKey", "/door/lockflag", "1", "tables.json: door: unknown key \"lockflag\""},
};

class LevelTablesBadCase : public testing::TestWithParam<BadCase> {};

TEST_P(LevelTablesBadCase, StopsTheLoadAtItsPlace) {
    const BadCase& c = GetParam();
    // Parsing anew for each case keeps one case's fault out of the next.
    Json tables = Json::parse(kTables);
    const Json::json_pointer at(c.pointer);
    // Removal goes through the parent, since a value cannot erase itself: "/door" erases "door"
    // from the root. It erases by key, which works for object members but not for list elements.
    // The final branch creates a key that does not exist yet, which is how the unknown keys get
    // in.
    if (std::string(c.value).empty())
        tables.at(at.parent_pointer()).erase(at.back());
    else if (std::string(c.pointer).empty())
        tables = Json::parse(c.value);
    else
        tables[at] = Json::parse(c.value);
    // Only DataError is caught, so any other exception escapes and fails the test as well.
    try {
        read(tables);
        ADD_FAILURE() << "loaded";
    } catch (const platform::DataError& e) {
        // The whole message is compared, so a change to the wording or to the reported place needs
        // a matching change in the table.
        EXPECT_EQ(std::string(e.what()), c.message);
    }
}

// The generator puts the case name in place of an index, giving names such as
// Faults/LevelTablesBadCase.StopsTheLoadAtItsPlace/NoDoor.
INSTANTIATE_TEST_SUITE_P(Faults, LevelTablesBadCase, testing::ValuesIn(kBadCases),
                         [](const testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

TEST(LevelTables, AFileThatIsNoJsonOrCannotBeReadNamesTheFile) {
    const auto dir = test_support::freshDataDir("level_tables");
    std::string error;
    // The path that is opened and the name used in messages are separate arguments; the error must
    // show the second. Here a failure is a false result with the text in error, not an exception.
    EXPECT_FALSE(engine::loadLevelDefinition(dir / "none.json", "level9/tables.json", error));
    EXPECT_EQ(error, "level9/tables.json: cannot be read");
    {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the file is read back.
        std::ofstream(dir / "broken.json") << "{\"level\": ";
    }
    EXPECT_FALSE(engine::loadLevelDefinition(dir / "broken.json", "level9/tables.json", error));
    // Searching backwards from position 0 can match only at the start, so this checks the
    // beginning of the message and leaves its tail open.
    EXPECT_EQ(error.rfind("level9/tables.json: not valid JSON: ", 0), 0u) << error;
    std::filesystem::remove_all(dir);
}

}  // namespace
