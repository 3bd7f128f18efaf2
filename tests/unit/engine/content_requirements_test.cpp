// What a level's item uses ask of its content: each kind's targets on their labels with
// their drop areas, and the markers, sub-targets and placed pictures the kind shows or plays.
#include <gmock/gmock.h>

#include <algorithm>

#include "engine/content_requirements.h"
#include "engine_fixture.h"

namespace {

using platform::ContentRequirement;
using engine_test::numbers;
using engine_test::texts;
using Path = std::vector<std::string>;

// One requirement has to carry both the exact path and the label; a path found in one entry and a
// label in another do not add up. An empty label asks for the path alone.
bool isRequired(const std::vector<ContentRequirement>& all, const Path& path, const std::string& label = "") {
    return std::any_of(all.begin(), all.end(), [&](const ContentRequirement& r) {
        return r.symbol == "MainGameMc1" && r.path == path &&
               (label.empty() || std::find(r.labels.begin(), r.labels.end(), label) != r.labels.end());
    });
}

// One kind of item use, with the least that its content must supply.
struct UseCase {
    const char* name;
    engine::ItemUseRule use;
    std::vector<std::pair<Path, std::string>> needs;  // paths in the level clip, with a label or ""
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name where it
// would otherwise dump the struct's bytes.
void PrintTo(const UseCase& c, std::ostream* os) { *os << c.name; }

class UseRequirements : public testing::TestWithParam<UseCase> {};

// Checks a lower bound: each listed need must be present, while further requirements from the
// fixture's other content do not fail the test.
TEST_P(UseRequirements, NameEveryClipAndLabelTheDropLooksFor) {
    engine::LevelDefinition d = engine_test::fixtureDefinition();
    // The rule is given to item 4, which is why the sub-target and placement cases below look for
    // a child named s_4.
    d.uses[4] = GetParam().use;
    const std::vector<ContentRequirement> all = engine::levelContentRequirements(d, {});
    for (const auto& [path, label] : GetParam().needs)
        EXPECT_TRUE(isRequired(all, path, label)) << testing::PrintToString(path) << " " << label;
}

const Path kCloseUp3{"Clip2", "m3", "m3_1"};

// The path is taken by value, so extending it leaves the shared kCloseUp3 unchanged for the other
// cases.
Path below(Path p, const std::string& child) {
    p.push_back(child);
    return p;
}

// The paths follow from the rule's numbers. ZoomShot names shot 3, so its label a2 is needed on
// Clip2.m3.m3_1 and the drop area is that clip's hitMc. RoomView names shot 2 in view 1, so both
// needs sit on Clip1.m2 itself, with no close-up below it.
INSTANTIATE_TEST_SUITE_P(
    EachKind, UseRequirements,
    testing::Values(
        UseCase{"ZoomShot", engine_test::zoomShotUse(numbers({5}), numbers({3}), texts({"a2"})),
                {{kCloseUp3, "a2"}, {below(kCloseUp3, "hitMc"), ""}}},
        UseCase{"RoomView", engine_test::roomViewUse(numbers({5}), numbers({2}), texts({"a3"}), numbers({1})),
                {{{"Clip1", "m2"}, "a3"}, {{"Clip1", "m2", "hitMc"}, ""}}},
        UseCase{"SeveralCopies", engine_test::multiCopyUse(numbers({5, 6}), "mk", numbers({3, 3}), texts({"a1", "a1"}), 7),
                {{below(kCloseUp3, "mk1"), ""}, {below(kCloseUp3, "mk2"), ""}}},
        UseCase{"SubTarget", engine_test::subTargetUse(numbers({5}), numbers({3}), texts({"a1"}), texts({"a4"})),
                {{below(kCloseUp3, "s_4"), "a4"}}},
        UseCase{"Placement", engine_test::placementUse(numbers({5}), numbers({3}), texts({"a1"}), numbers({6}), numbers({5})),
                {{below(kCloseUp3, "s_4"), ""}}},
        UseCase{"Window", engine_test::windowUse(numbers({5}), numbers({2}), texts({"a2"})),
                {{{"IN_WIN_PAN", "in_2"}, "a2"}, {{"IN_WIN_PAN", "in_2", "hitMc"}, ""}}},
        UseCase{"ZoomShotOrWindow",
                engine_test::zoomOrWindowUse(numbers({5}), numbers({1}), texts({"a3"}), numbers({6}), numbers({3}),
                                             texts({"a4"})),
                {{{"IN_WIN_PAN", "in_1"}, "a3"}, {kCloseUp3, "a4"}}}),
    [](const testing::TestParamInfo<UseCase>& info) { return std::string(info.param.name); });

}  // namespace
