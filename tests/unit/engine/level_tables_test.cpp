// The level-table reader on a small valid table and on copies of it with one fault each:
// every fault stops the load with the file, the place and the problem, and what is valid
// reads into the engine's layout.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <functional>

#include "engine/level_definition.h"
#include "engine/level_limits.h"
#include "test_support.h"

namespace {

using platform::Json;

// Three items, five flags and two views that own zoom shots 1 to 2 and 3 to 4. The fault cases
// count on these numbers: item 4, flag 6 and shot 5 are each the first one out of range. A change
// here also changes the ranges in the expected messages.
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
  "uses": {"1": {"kind": "zoomShot", "targets": [{"flag": 2, "zoomShot": 1, "label": "a1"}]}},
  "completion": {"1": [["item", 1]], "4": [["flag", 5]]},
  "windows": [{"item": 3, "kinds": [0], "values": [2]}],
  "door": {"zoomShot": 4, "lockFlag": 1, "closingDelayMs": 120, "closingFlag": 2, "showDoorFlag": 1,
           "doorPlaysWhenSet": 2, "doorPlaysWhenClear": 3, "doorFlag": 3}
})";

// The root node carries the file name and an empty path. Each step down extends the path, so a
// message can read "tables.json: views[0].items[0]: ..."; at the root the place reads "top level".
engine::LevelDefinition readTables(const Json& tables) {
    return engine::readLevelDefinition(platform::DataNode(tables, {"tables.json", ""}));
}

TEST(LevelTables, AValidTableReadsIntoTheEngineLayout) {
    const engine::LevelDefinition d = readTables(Json::parse(kTables));
    EXPECT_EQ(d.level, 4);
    EXPECT_EQ(d.recordName, "Test-04");
    EXPECT_EQ(d.views, 2);
    EXPECT_EQ(d.zoomShots, 4);
    // The first view's row stands at index 2. Slot 0 of the row is a placeholder, so the
    // directions count from 1: right leads to a2, and the 0 in "to" becomes an empty label.
    EXPECT_EQ(d.arrowTargets[2], (std::vector<std::string>{"", "a2", "", "", ""}));
    // Items are kept under the view's number from 1, unlike the arrow rows above: 1 is the first
    // view, the one that lists item 3.
    EXPECT_EQ(d.itemsInView.at(1), std::vector<int>{3});
    // Indexed by item number, with one copy for an item the table does not name: only item 2 is
    // given 2. Index 0 belongs to no item.
    EXPECT_EQ(d.copies, (std::vector<int>{1, 1, 2, 1}));
    EXPECT_EQ(d.completion[4].front().number, 5);
    EXPECT_EQ(d.windows(), 1);
    // Stops the test on failure, because the next line dereferences the result.
    ASSERT_TRUE(d.use(1));
    EXPECT_EQ(d.use(1)->targets.at(0).zoomShot, 1);
    EXPECT_FALSE(d.use(2)) << "an item left out has no use";
    EXPECT_EQ(d.door.zoomShot, 4);
    EXPECT_EQ(d.door.endLabel, "a3") << "left out, a door value keeps its default";
}

// One fault: a place in kTables, what to put there and the whole message expected. An empty
// pointer stands for the entire document, so NotAnObject replaces all of it with a list.
struct BadCase {
    const char* name;
    const char* pointer;  // where the fault goes; a path ending in "-" adds to a list
    std::string value;    // JSON; empty removes the value
    const char* message;
};

using test_support::listOf;

// Googletest finds this by argument lookup and prints the case's name in a failure; without it the
// struct would come out as raw bytes.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

// Limits are tried with the first value beyond them: 129 items, 257 flags, 17 copies. List places
// in the messages count from 0, as in views[0], while the keys of uses, copies and completion are
// the item or shot numbers themselves.
const BadCase kBadCases[] = {
    {"RecordNotAText", "/record", "7", "tables.json: record: expected a text"},
    {"ItemsNotANumber", "/items", "\"many\"", "tables.json: items: expected a whole number from 1 to 128"},
    {"MisspeltKey", "/flgas", "5", "tables.json: top level: unknown key \"flgas\""},
    {"MissingKey", "/flags", "", "tables.json: top level: missing \"flags\""},
    {"NotAnObject", "", "[]", "tables.json: top level: expected an object of level tables"},
    {"ViewItemsNotAList", "/views/0/items", "7", "tables.json: views[0].items: expected a list of whole numbers"},
    {"ViewItemNotANumber", "/views/0/items/0", "\"3\"", "tables.json: views[0].items[0]: expected a whole number from 1 to 3"},
    {"ViewItemOfNoSuchItem", "/views/0/items/0", "4", "tables.json: views[0].items[0]: expected a whole number from 1 to 3"},
    {"UnknownViewKey", "/views/1/itmes", "[1]", "tables.json: views[1]: unknown key \"itmes\""},
    {"NoViews", "/views", "[]", "tables.json: views: expected a list of views"},
    {"SpotsNotAPair", "/views/0/spots", "[1]", "tables.json: views[0].spots: expected [first, last]"},
    {"ThreeArrows", "/views/1/arrows", "[0, 1, 0]", "tables.json: views[1].arrows: expected [right, left, up, down]"},
    {"DestinationNotALabel", "/views/0/to/1", "true", "tables.json: views[0].to[1]: expected a view label or 0"},
    {"UseKeyNotANumber", "/uses/x", "{}", "tables.json: uses.x: expected a whole number of 1 or more as key"},
    {"UseKeyZero", "/uses/0", "{}", "tables.json: uses.0: expected a whole number of 1 or more as key"},
    {"UseOfNoSuchItem", "/uses/4", "{}", "tables.json: uses.4: no such item"},
    {"UseAsAPositionalRow", "/uses/2", "[1, 1, 1, 1, [2], [1], [\"a1\"]]", "tables.json: uses.2: expected a use object"},
    {"CopiesOfNoSuchItem", "/copies/9", "2", "tables.json: copies.9: no such item"},
    {"CopiesNotANumber", "/copies/2", "\"2\"", "tables.json: copies.2: expected a whole number from 1 to 16"},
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
    {"WindowItemOfNoSuchItem", "/windows/0/item", "4", "tables.json: windows[0].item: expected a whole number from 1 to 3"},
    // The record name is the saved game's file name.
    {"RecordAPath", "/record", "\"../x\"", "tables.json: record: expected a record name of 1 to 64 letters, digits, _ and -"},
    {"RecordEmpty", "/record", "\"\"", "tables.json: record: expected a record name of 1 to 64 letters, digits, _ and -"},
    {"RecordTooLong", "/record", "\"" + std::string(65, 'r') + "\"",
     "tables.json: record: expected a record name of 1 to 64 letters, digits, _ and -"},
    // Zoom shots are numbered on from view to view.
    {"SpotsSkipped", "/views/1/spots", "[4, 5]", "tables.json: views[1].spots: expected [3, last] with last from 3 to 128"},
    {"SpotsOverlapping", "/views/1/spots", "[2, 4]", "tables.json: views[1].spots: expected [3, last] with last from 3 to 128"},
    {"SpotsBackwards", "/views/1/spots", "[3, 2]", "tables.json: views[1].spots: expected [3, last] with last from 3 to 128"},
    // Every count has a limit the game can honour.
    {"TooManyItems", "/items", "129", "tables.json: items: expected a whole number from 1 to 128"},
    {"TooManyFlags", "/flags", "257", "tables.json: flags: expected a whole number from 1 to 256"},
    {"TooManyZoomShots", "/views/1/spots", "[3, 129]", "tables.json: views[1].spots: expected [3, last] with last from 3 to 128"},
    {"TooManyViews", "/views", listOf(17, R"({"spots": [1, 1], "arrows": [0, 0, 0, 0], "to": [0, 0]})"),
     "tables.json: views: has 17 entries; at most 16"},
    {"TooManyCopies", "/copies/2", "17", "tables.json: copies.2: expected a whole number from 1 to 16"},
    {"TooManyUseTargets", "/uses/1/targets", listOf(17, R"({"flag": 2, "zoomShot": 1, "label": "a1"})"),
     "tables.json: uses.1.targets: has 17 entries; at most 16"},
    {"WindowValueNestedTooDeep", "/windows/0/values/0", "[[[2]]]",
     "tables.json: windows[0].values[0][0][0]: lists nested more than 2 deep"},
    {"CompletionRuleTooLong", "/completion/1", listOf(17, R"(["item", 1])"),
     "tables.json: completion.1: has 17 entries; at most 16"},
    {"TooManyWindows", "/windows", listOf(17, R"({"item": 3, "kinds": [0], "values": [2]})"),
     "tables.json: windows: has 17 entries; at most 16"},
    {"WindowRuleTooLong", "/windows/0/kinds", listOf(17, "0"), "tables.json: windows[0].kinds: has 17 entries; at most 16"},
};

class LevelTablesBadCase : public testing::TestWithParam<BadCase> {};

TEST_P(LevelTablesBadCase, StopsTheLoadAtItsPlace) {
    const BadCase& c = GetParam();
    // Parsed anew for each case, so a fault never carries over into the next.
    Json tables = Json::parse(kTables);
    const Json::json_pointer at(c.pointer);
    // An empty value removes the key through its parent: for "/flags" that is the root and the key
    // "flags". This works for keys of objects only, since the last step is passed as a text. In
    // the last branch, operator[] creates a key that is not there, which is how "/flgas" and
    // "/copies/9" come into being, and a final "-" appends, so "/windows/0/kinds/-" gives two
    // kinds against one value.
    if (c.value.empty())
        tables.at(at.parent_pointer()).erase(at.back());
    else if (std::string(c.pointer).empty())
        tables = Json::parse(c.value);
    else
        tables[at] = Json::parse(c.value);
    // Only a DataError counts as a refusal. An exception of another type leaves the test body, and
    // googletest reports it as a failure.
    try {
        readTables(tables);
        ADD_FAILURE() << "loaded";
    } catch (const platform::DataError& e) {
        // The whole text is compared, so the right problem at the wrong place fails too.
        EXPECT_EQ(std::string(e.what()), c.message);
    }
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Faults, LevelTablesBadCase, testing::ValuesIn(kBadCases),
                         [](const testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

// What stands in the file's place is said as it is: a directory is not JSON that ends early,
// and a FIFO is refused without waiting for a writer that never comes.
TEST(LevelTables, AFileThatIsNoJsonOrCannotBeReadNamesTheFileAndWhy) {
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        // Puts something at the path the loader will open, or nothing for the missing file.
        std::function<void(const fs::path&)> make;
        std::string message;  // the start of it
    };
    // The oversized file is well-formed JSON padded with kFileBytes spaces, and the 12 characters
    // around them take it over the limit, so its size is the only thing wrong. An ASSERT inside a
    // lambda leaves just that lambda: after a failed mkfifo the loop still goes on to the load.
    const Case cases[] = {
        {"missing", [](const fs::path&) {}, "level9/tables.json: cannot be read: No such file or directory"},
        {"a directory", [](const fs::path& f) { fs::create_directory(f); }, "level9/tables.json: is a directory"},
        {"a FIFO", [](const fs::path& f) { ASSERT_EQ(mkfifo(f.c_str(), 0600), 0); },
         "level9/tables.json: is not a regular file"},
        {"a link to a device", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); },
         "level9/tables.json: is not a regular file"},
        {"larger than a level's data may be",
         [](const fs::path& f) { std::ofstream(f) << "{\"level\": 1" << std::string(engine::level_limits::kFileBytes, ' ') << "}"; },
         "level9/tables.json: is larger than 1 MB (1048576 bytes)"},
        {"cut short", [](const fs::path& f) { std::ofstream(f) << "{\"level\": "; }, "level9/tables.json: not valid JSON: "},
    };
    for (const Case& c : cases) {
        const auto dir = test_support::freshDataDir("level_tables");
        c.make(dir / "tables.json");
        std::string error;
        // This entry point reports through its return value and the error text instead of
        // throwing. The second argument is the name used in messages, which keeps the temporary
        // directory out of them.
        EXPECT_FALSE(engine::loadLevelDefinition(dir / "tables.json", "level9/tables.json", error)) << c.what;
        // rfind from position 0 can match only at the start, so this is a prefix test; what
        // follows "not valid JSON: " is left open.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << c.what << ": " << error;
        // Removes the symbolic link itself, not the device it points to.
        fs::remove_all(dir);
    }
}

}  // namespace
