// Item uses as the level's tables hold them: each kind reads into its typed rule, and every
// fault stops the load with the file, the place and the problem.
#include <gtest/gtest.h>

#include "engine/level_definition.h"

namespace {

using engine::ItemUseRule;
using platform::Json;
using Kind = ItemUseRule::Kind;

// Five flags, four zoom shots in two views, one inspection window.
const char* const kTables = R"({
  "level": 4, "record": "Test-04", "items": 3, "flags": 5,
  "views": [
    {"spots": [1, 2], "arrows": [1, 0, 0, 0], "to": ["a2", 0]},
    {"spots": [3, 4], "arrows": [0, 1, 0, 0], "to": [0, "a1"]}
  ],
  "uses": {},
  "completion": {},
  "windows": [{"item": 3, "kinds": [0], "values": [2]}],
  "door": {"zoomShot": 4, "lockFlag": 1, "closingDelayMs": 120, "closingFlag": 2, "showDoorFlag": 1,
           "doorPlaysWhenSet": 2, "doorPlaysWhenClear": 3, "doorFlag": 3}
})";

// Parses the base tables afresh on each call, so a use added for one case can't reach the next.
// The rule goes in under key "1", which is why callers read it back with use(1) and why the
// expected places begin with "uses.1". The file name given to the DataNode supplies the
// "tables.json: " in front of them. The argument must itself be well-formed JSON; a fault in its
// content leaves this function as a DataError.
engine::LevelDefinition withUse(const std::string& use) {
    Json tables = Json::parse(kTables);
    tables["uses"]["1"] = Json::parse(use);
    return engine::readLevelDefinition(platform::DataNode(tables, {"tables.json", ""}));
}

TEST(ItemUseRule, EachKindReadsIntoItsTypedRule) {
    // The rule is copied into a local because the LevelDefinition is a temporary that ends with
    // this statement; a reference or pointer kept into it would dangle.
    const ItemUseRule zoom = *withUse(R"({"kind": "zoomShot", "targets": [
        {"flag": 1, "zoomShot": 2, "label": "a1"}, {"flag": 3, "zoomShot": 4, "label": "a2"}]})").use(1);
    EXPECT_EQ(zoom.kind, Kind::ZoomShot);
    // The use above has no "repeatable" key, so this pins the default for a kind that may leave it
    // out.
    EXPECT_FALSE(zoom.repeatable);
    // ASSERT, not EXPECT: the lines below index targets[1] unchecked, which would be undefined
    // behaviour on a shorter list. The later blocks use at(0), which throws instead.
    ASSERT_EQ(zoom.targets.size(), 2u);
    EXPECT_EQ(zoom.targets[1].flag, 3);
    EXPECT_EQ(zoom.targets[1].zoomShot, 4);
    EXPECT_EQ(zoom.targets[1].label, "a2");

    // A window is named by its place in "windows", counted from 1, not by the item it belongs to:
    // the one entry there is for item 3, yet the target says 1.
    const ItemUseRule window =
        *withUse(R"({"kind": "window", "repeatable": true, "targets": [{"flag": 1, "window": 1, "label": "a3"}]})").use(1);
    EXPECT_EQ(window.kind, Kind::Window);
    EXPECT_TRUE(window.repeatable);
    EXPECT_EQ(window.targets.at(0).window, 1);

    const ItemUseRule room =
        *withUse(R"({"kind": "roomView", "targets": [{"flag": 1, "view": 2, "zoomShot": 3, "label": "a1"}]})").use(1);
    EXPECT_EQ(room.kind, Kind::RoomView);
    EXPECT_EQ(room.targets.at(0).view, 2);

    // Here completionFlag belongs to the rule as a whole, and 5 is the highest flag the base
    // tables allow.
    const ItemUseRule copies = *withUse(R"({"kind": "severalCopies", "markerPrefix": "mk", "completionFlag": 5,
        "targets": [{"flag": 1, "zoomShot": 1, "label": "a1"}]})").use(1);
    EXPECT_EQ(copies.kind, Kind::SeveralCopies);
    EXPECT_EQ(copies.markerPrefix, "mk");
    EXPECT_EQ(copies.completionFlag, 5);

    const ItemUseRule sub = *withUse(R"({"kind": "subTarget",
        "targets": [{"flag": 1, "zoomShot": 1, "label": "a1", "subTargetLabel": "a2"}]})").use(1);
    EXPECT_EQ(sub.kind, Kind::SubTarget);
    EXPECT_EQ(sub.targets.at(0).subTargetLabel, "a2");

    // For a placement the completion flag sits on each target instead, while "group" is one list
    // for the whole rule.
    const ItemUseRule placement = *withUse(R"({"kind": "placement", "group": [1, 2],
        "targets": [{"flag": 1, "zoomShot": 1, "label": "a1", "completionFlag": 4}]})").use(1);
    EXPECT_EQ(placement.kind, Kind::Placement);
    EXPECT_EQ(placement.groupFlags, (std::vector<int>{1, 2}));
    EXPECT_EQ(placement.targets.at(0).completionFlag, 4);

    // One of the two lists may be empty as long as the other has a target; the EitherWithNoTargets
    // row covers both being empty.
    const ItemUseRule either = *withUse(R"({"kind": "zoomShotOrWindow", "zoomShotTargets": [],
        "windowTargets": [{"flag": 2, "window": 1, "label": "a1"}]})").use(1);
    EXPECT_EQ(either.kind, Kind::ZoomShotOrWindow);
    EXPECT_TRUE(either.targets.empty());
    EXPECT_EQ(either.windowTargets.at(0).flag, 2);
}

// One faulty use and the complete message it must give. The name becomes part of the test's name,
// so it must be unique in the table and hold only letters, digits and underscores.
struct BadUse {
    const char* name;
    const char* use;
    const char* message;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of BadUse.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const BadUse& c, std::ostream* os) { *os << c.name; }

// Places count list entries from 0, while flags, views, zoom shots and windows count from 1:
// "group[1]" is the second entry, the 9. The upper bounds 5, 4, 2 and 1 come from kTables, so a
// change there changes these messages. Some rows also fix the order of the checks:
// RepeatableRoomView has an empty target list too, but the unknown key must be reported first.
const BadUse kBadUses[] = {
    {"NotAnObject", R"("zoomShot")", "tables.json: uses.1: expected a use object"},
    {"NoKind", R"({"targets": []})", "tables.json: uses.1: missing \"kind\""},
    {"UnknownKind", R"({"kind": "zoomshot", "targets": []})",
     "tables.json: uses.1.kind: expected zoomShot, roomView, severalCopies, subTarget, placement, window or "
     "zoomShotOrWindow"},
    {"KeyOfAnotherKind", R"({"kind": "zoomShot", "group": [1], "targets": [{"flag": 1, "zoomShot": 1, "label": "a1"}]})",
     "tables.json: uses.1: unknown key \"group\""},
    {"RepeatableRoomView", R"({"kind": "roomView", "repeatable": true, "targets": []})",
     "tables.json: uses.1: unknown key \"repeatable\""},
    {"RepeatableNotASwitch", R"({"kind": "window", "repeatable": 1, "targets": [{"flag": 1, "window": 1, "label": "a1"}]})",
     "tables.json: uses.1.repeatable: expected true or false"},
    {"NoTargets", R"({"kind": "zoomShot", "targets": []})", "tables.json: uses.1.targets: expected at least one target"},
    {"TargetsNotAList", R"({"kind": "zoomShot", "targets": {}})", "tables.json: uses.1.targets: expected a list of targets"},
    {"TargetWithoutLabel", R"({"kind": "zoomShot", "targets": [{"flag": 1, "zoomShot": 1}]})",
     "tables.json: uses.1.targets[0]: missing \"label\""},
    {"ZoomShotInAWindowTarget", R"({"kind": "window", "targets": [{"flag": 1, "zoomShot": 1, "label": "a1"}]})",
     "tables.json: uses.1.targets[0]: unknown key \"zoomShot\""},
    {"RoomViewTargetWithoutView", R"({"kind": "roomView", "targets": [{"flag": 1, "zoomShot": 1, "label": "a1"}]})",
     "tables.json: uses.1.targets[0]: missing \"view\""},
    {"FlagOfNoSuchFlag", R"({"kind": "zoomShot", "targets": [{"flag": 6, "zoomShot": 1, "label": "a1"}]})",
     "tables.json: uses.1.targets[0].flag: expected a whole number from 1 to 5"},
    {"NoSuchZoomShot", R"({"kind": "zoomShot", "targets": [{"flag": 1, "zoomShot": 5, "label": "a1"}]})",
     "tables.json: uses.1.targets[0].zoomShot: expected a whole number from 1 to 4"},
    {"NoSuchWindow", R"({"kind": "window", "targets": [{"flag": 1, "window": 2, "label": "a1"}]})",
     "tables.json: uses.1.targets[0].window: expected a whole number from 1 to 1"},
    {"NoSuchView", R"({"kind": "roomView", "targets": [{"flag": 1, "view": 3, "zoomShot": 1, "label": "a1"}]})",
     "tables.json: uses.1.targets[0].view: expected a whole number from 1 to 2"},
    {"LabelNotAText", R"({"kind": "zoomShot", "targets": [{"flag": 1, "zoomShot": 1, "label": 1}]})",
     "tables.json: uses.1.targets[0].label: expected a text"},
    {"CopiesWithoutMarkers", R"({"kind": "severalCopies", "completionFlag": 5,
        "targets": [{"flag": 1, "zoomShot": 1, "label": "a1"}]})",
     "tables.json: uses.1: missing \"markerPrefix\""},
    {"GroupOfNoSuchFlag", R"({"kind": "placement", "group": [1, 9],
        "targets": [{"flag": 1, "zoomShot": 1, "label": "a1", "completionFlag": 4}]})",
     "tables.json: uses.1.group[1]: expected a whole number from 1 to 5"},
    {"PlacementWithoutCompletionFlag", R"({"kind": "placement", "group": [1],
        "targets": [{"flag": 1, "zoomShot": 1, "label": "a1"}]})",
     "tables.json: uses.1.targets[0]: missing \"completionFlag\""},
    {"EitherWithNoTargets", R"({"kind": "zoomShotOrWindow", "zoomShotTargets": [], "windowTargets": []})",
     "tables.json: uses.1: expected at least one target"},
    {"EitherWindowHalfInAZoomShot", R"({"kind": "zoomShotOrWindow", "zoomShotTargets": [],
        "windowTargets": [{"flag": 1, "zoomShot": 1, "label": "a1"}]})",
     "tables.json: uses.1.windowTargets[0]: unknown key \"zoomShot\""},
};

// Adds nothing to the base; TEST_P needs a fixture class that carries the parameter.
class ItemUseRuleBadCase : public testing::TestWithParam<BadUse> {};

TEST_P(ItemUseRuleBadCase, StopsTheLoadAtItsPlace) {
    try {
        withUse(GetParam().use);
        // Reached only when the load accepts the faulty use. It records a failure without
        // throwing, so the handler below doesn't run for it.
        ADD_FAILURE() << "loaded";
    } catch (const platform::DataError& e) {
        // Wrapping what() in a std::string makes this compare characters, not pointers. The whole
        // text must match, so a right problem reported at a wrong place still fails.
        EXPECT_EQ(std::string(e.what()), GetParam().message);
    }
}

// The last argument names each case after its row instead of its index, giving names that end in,
// say, "/NoSuchView".
INSTANTIATE_TEST_SUITE_P(Faults, ItemUseRuleBadCase, testing::ValuesIn(kBadUses),
                         [](const testing::TestParamInfo<BadUse>& info) { return std::string(info.param.name); });

// Stands outside the table because withUse starts from tables that do have a window. With none, a
// range "from 1 to 0" would tell the reader nothing, so a message of its own is expected. It also
// shows that leaving out "windows" is no fault until a use refers to one.
TEST(ItemUseRule, AWindowUseInALevelWithoutWindowsSaysSo) {
    Json tables = Json::parse(kTables);
    tables.erase("windows");
    tables["uses"]["1"] = Json::parse(R"({"kind": "window", "targets": [{"flag": 1, "window": 1, "label": "a1"}]})");
    try {
        engine::readLevelDefinition(platform::DataNode(tables, {"tables.json", ""}));
        ADD_FAILURE() << "loaded";
    } catch (const platform::DataError& e) {
        EXPECT_EQ(std::string(e.what()), "tables.json: uses.1.targets[0].window: the level has no inspection window");
    }
}

}  // namespace
