// The start-up content check against the real content: it passes as authored, and each
// name a level's code drives, once taken out of a copy of the content, stops the start.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sys/wait.h>

#include "app/game_factory.h"
#include "levels/level_catalog.h"
#include "platform/runtime/library.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The content as files: relative path → parsed text.
using Content = std::map<std::string, json>;

// Parsed once, on the first call, and shared read-only from then on; a test that changes content
// works on a copy. Keys are paths relative to the assets folder, so the same files can be written
// out again below another folder.
const Content& realContent() {
    static const Content content = [] {
        Content c;
        for (const auto& entry : fs::recursive_directory_iterator(ESCAPE_ASSETS_DIR))
            if (entry.is_regular_file() && entry.path().extension() == ".json")
                c[fs::relative(entry.path(), ESCAPE_ASSETS_DIR).string()] = json::parse(std::ifstream(entry.path()));
        return c;
    }();
    return content;
}

// Each document is turned back into text because the library loads text; the path goes along as
// the file's name. References are resolved once, after the last file is in.
platform::Library libraryOf(const Content& content) {
    platform::Library lib;
    for (const auto& [file, doc] : content) lib.loadText(doc.dump(), file);
    lib.resolve();
    return lib;
}

// The same list is asked of the real and of the mutated content, so taking a name out of the
// content does not also take out the demand for it.
const std::vector<platform::ContentRequirement>& requirements() {
    // The shared loading: a second one would replace the tables that other suites' cases
    // point into when the whole binary runs in one process.
    static const std::vector<platform::ContentRequirement> r =
        app::gameContentRequirements(test_support::levelCatalog());
    return r;
}

// One name taken out of the content: a label of, or a child of, the clip at `path` below
// the level clip `root`.
struct Mutation {
    // Ends up in the test's name, so it must be unique in the table and made of letters, digits
    // and underscores.
    const char* name;
    std::string root;
    std::vector<std::string> path;
    enum class Remove { Label, Child } remove;
    std::string what;
    std::string expected;  // the line the check prints
};

// GoogleTest prints parameters through this operator, so a failing case shows its name instead of
// the bytes of the struct.
std::ostream& operator<<(std::ostream& os, const Mutation& m) { return os << m.name; }

// Follows the path in a library built from the real content to learn which symbol the last clip is
// made of, then edits that symbol in a copy of the JSON. For the first mutation the walk goes from
// MainGameMc1 through Clip2 and m12 to m12_1, and "a4" is erased from the labels of the symbol
// placed there. The edit is to the symbol, so it shows wherever that symbol is placed.
Content mutated(const Mutation& m) {
    const platform::Library real = libraryOf(realContent());
    const platform::Symbol* at = real.find(m.root);
    for (const auto& name : m.path) {
        // A step that is not found leaves null, which the remaining steps carry through to the
        // check below.
        const platform::Placement* p = at ? at->findChild(name) : nullptr;
        at = p ? real.find(p->symbol) : nullptr;
    }
    // An ASSERT cannot be used in a function that returns a value, so the code runs on after a
    // failure here; the loop's own test of the pointer keeps it from being dereferenced.
    EXPECT_TRUE(at) << "no clip at the mutation's path";
    Content content = realContent();
    bool changed = false;
    for (auto& [file, doc] : content) {
        if (!at || !doc["symbols"].contains(at->id)) continue;
        json& symbol = doc["symbols"][at->id];
        if (m.remove == Mutation::Remove::Label) {
            // Erasing by key returns how many entries went, so 0 means the label was not there.
            changed = symbol["labels"].erase(m.what) == 1;
        } else {
            json& children = symbol["children"];
            // Erasing yields the iterator to the next child, so the step forward is taken only
            // when a child is kept. Children without a name read as "" and stay; all children of
            // the given name go, not just the first.
            for (auto it = children.begin(); it != children.end();)
                if (it->value("name", "") == m.what) {
                    it = children.erase(it);
                    changed = true;
                } else {
                    ++it;
                }
        }
    }
    // Catches a table row that no longer matches the content, which would otherwise hand back the
    // content unchanged.
    EXPECT_TRUE(changed) << "the content has no " << m.what << " to take out";
    return content;
}

using Label = Mutation::Remove;

// The first row is also the one the test through the real game uses. The expected line joins root
// and path with dots; a removed child is added to that path, while a removed label is named before
// it. So taking "door" from m26_2 reports the clip "MainGameMc1.Clip4.m26.m26_2.door", and taking
// "a3" from the door reports a label on that same path.
const Mutation kMutations[] = {
    // Level 1
    {"L1CandleCloseUpLabel", "MainGameMc1", {"Clip2", "m12", "m12_1"}, Label::Label, "a4",
     R"(missing label "a4" on "MainGameMc1.Clip2.m12.m12_1")"},
    {"L1CandleDropArea", "MainGameMc1", {"Clip2", "m12", "m12_1"}, Label::Child, "hitMc",
     R"(missing clip "MainGameMc1.Clip2.m12.m12_1.hitMc")"},
    {"L1OrderPanelButton", "MainGameMc1", {"Clip3", "m18", "m18_1"}, Label::Child, "c2",
     R"(missing clip "MainGameMc1.Clip3.m18.m18_1.c2")"},
    {"L1DialLockDial", "MainGameMc1", {"Clip1", "m4", "m4_1"}, Label::Child, "c3",
     R"(missing clip "MainGameMc1.Clip1.m4.m4_1.c3")"},
    {"L1DialLockHotspot", "MainGameMc1", {"Clip1", "m4", "m4_1"}, Label::Child, "clickmc",
     R"(missing clip "MainGameMc1.Clip1.m4.m4_1.clickmc")"},
    {"L1AutomatonHotspot", "MainGameMc1", {"Clip4", "m23", "m23_1"}, Label::Child, "clickmc",
     R"(missing clip "MainGameMc1.Clip4.m23.m23_1.clickmc")"},
    {"L1PrizePicture", "MainGameMc1", {"Clip1", "m1", "m1_1"}, Label::Child, "obj2_0",
     R"(missing clip "MainGameMc1.Clip1.m1.m1_1.obj2_0")"},
    {"L1ItemLyingInAView", "MainGameMc1", {"Clip1"}, Label::Child, "obj14_0",
     R"(missing clip "MainGameMc1.Clip1.obj14_0")"},
    {"L1RoomLookLabel", "MainGameMc1", {"Clip3", "m16", "m16_2"}, Label::Label, "a2",
     R"(missing label "a2" on "MainGameMc1.Clip3.m16.m16_2")"},
    {"L1ExitDoor", "MainGameMc1", {"Clip4", "m26", "m26_2"}, Label::Child, "door",
     R"(missing clip "MainGameMc1.Clip4.m26.m26_2.door")"},
    {"L1ExitDoorLabel", "MainGameMc1", {"Clip4", "m26", "m26_2", "door"}, Label::Label, "a3",
     R"(missing label "a3" on "MainGameMc1.Clip4.m26.m26_2.door")"},
    {"L1InspectionWindowLabel", "MainGameMc1", {"IN_WIN_PAN", "in_1"}, Label::Label, "a3",
     R"(missing label "a3" on "MainGameMc1.IN_WIN_PAN.in_1")"},
    {"L1InspectionWindowDropArea", "MainGameMc1", {"IN_WIN_PAN", "in_1"}, Label::Child, "hitMc",
     R"(missing clip "MainGameMc1.IN_WIN_PAN.in_1.hitMc")"},
    // Level 2
    {"L2SymbolStopEndLabel", "MainGameMc2", {"Clip2", "m9", "m9_1"}, Label::Label, "a6",
     R"(missing label "a6" on "MainGameMc2.Clip2.m9.m9_1")"},
    {"L2SymbolStopWheel", "MainGameMc2", {"Clip2", "m9", "m9_1"}, Label::Child, "a2",
     R"(missing clip "MainGameMc2.Clip2.m9.m9_1.a2")"},
    {"L2TogglePanelTile", "MainGameMc2", {"Clip1", "m3", "m3_1"}, Label::Child, "c2",
     R"(missing clip "MainGameMc2.Clip1.m3.m3_1.c2")"},
    {"L2UseLabel", "MainGameMc2", {"Clip2", "m9", "m9_1"}, Label::Label, "a2",
     R"(missing label "a2" on "MainGameMc2.Clip2.m9.m9_1")"},
    {"L2WindowLabel", "MainGameMc2", {"IN_WIN_PAN", "in_2"}, Label::Label, "a5",
     R"(missing label "a5" on "MainGameMc2.IN_WIN_PAN.in_2")"},
    // Level 3
    {"L3ChestCloseUpLabel", "MainGameMc3", {"Clip1", "m3", "m3_1"}, Label::Label, "a7",
     R"(missing label "a7" on "MainGameMc3.Clip1.m3.m3_1")"},
    {"L3OwnLookLabel", "MainGameMc3", {"Clip1", "m5"}, Label::Label, "a4",
     R"(missing label "a4" on "MainGameMc3.Clip1.m5")"},
    {"L3SwapGridTile", "MainGameMc3", {"Clip2", "m19", "m19_1"}, Label::Child, "m25",
     R"(missing clip "MainGameMc3.Clip2.m19.m19_1.m25")"},
    {"L3PlacedItem", "MainGameMc3", {"Clip3", "m25", "m25_1"}, Label::Child, "s_15",
     R"(missing clip "MainGameMc3.Clip3.m25.m25_1.s_15")"},
    {"L3ScalesWeight", "MainGameMc3", {"Clip3", "m28", "m28_1"}, Label::Child, "s_9",
     R"(missing clip "MainGameMc3.Clip3.m28.m28_1.s_9")"},
    {"L3WindowLabel", "MainGameMc3", {"IN_WIN_PAN", "in_1"}, Label::Label, "a3",
     R"(missing label "a3" on "MainGameMc3.IN_WIN_PAN.in_1")"},
};

class ContentCheckTest : public testing::TestWithParam<Mutation> {};

// The baseline for the mutations: with nothing missing here, a line reported there comes from the
// name taken out.
TEST(ContentCheckTest, TheRealContentPasses) {
    EXPECT_EQ(libraryOf(realContent()).check(requirements()), std::vector<std::string>{});
}

TEST_P(ContentCheckTest, EachMissingNameStopsTheStartOnce) {
    const Mutation& m = GetParam();
    auto missing = libraryOf(mutated(m)).check(requirements());
    EXPECT_EQ(std::count(missing.begin(), missing.end(), m.expected), 1) << testing::PrintToString(missing);
    // One line even when more is required below the missing clip: the exit door's label "a3" is
    // required too, yet with the door gone only the door is reported.
    EXPECT_EQ(missing.size(), 1u) << testing::PrintToString(missing);
}

// Cases are listed as EveryLevel/ContentCheckTest.EachMissingNameStopsTheStartOnce/L1ExitDoor and
// so on, so one can be picked by filter.
INSTANTIATE_TEST_SUITE_P(EveryLevel, ContentCheckTest, testing::ValuesIn(kMutations),
                         [](const auto& info) { return std::string(info.param.name); });

// A path may end at a text field but not go through it: "score" passes, while "score", "digits" is
// refused with a message naming the field where the path stopped.
TEST(ContentCheckTest, AFieldOfTextEndsAPath) {
    platform::Library lib;
    lib.loadText(R"({"symbols": {"Root": {"children": [{"name": "score", "textfield": {}}]}}})", "shell.json");
    EXPECT_EQ(lib.check({{"Root", {"score"}, {}}}), std::vector<std::string>{});
    EXPECT_EQ(lib.check({{"Root", {"score", "digits"}, {}}}),
              std::vector<std::string>{R"("Root.score" is a text field, not a clip)"});
}

// Through the real game: a content folder without the candle's a4 refuses to start.
TEST(ContentCheckTest, TheGameRefusesAMutatedContentFolder) {
    const fs::path dir = test_support::freshDataDir("content_check");
    for (const auto& [file, doc] : mutated(kMutations[0])) {
        // The keys may hold subfolders, which an output stream does not create.
        fs::create_directories((dir / "assets" / file).parent_path());
        std::ofstream(dir / "assets" / file) << doc.dump();
    }
    // Gives the game a short script to finish if the check should let it start, so the test would
    // fail on the exit status.
    std::ofstream(dir / "play.scn") << "wait 100\n";
    // The quotes keep paths with spaces whole in the shell, and 2>&1 brings error output into the
    // pipe, which carries standard output only.
    const std::string command = std::string("'") + ESCAPE_ROOM_EXE + "' --assets '" + (dir / "assets").string() +
                                "' --data-dir '" + (dir / "data").string() + "' --script '" +
                                (dir / "play.scn").string() + "' 2>&1";
    FILE* out = popen(command.c_str(), "r");
    ASSERT_TRUE(out);
    std::string text;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, out)) text.append(buffer, n);
    // The output is read to its end before this call, which waits for the game and returns a wait
    // status, not the exit code; the macros below take that apart, and a death by signal fails the
    // first.
    int status = pclose(out);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1) << text;
    // The whole output is compared, so a further missing name or anything the script printed would
    // fail here as well.
    EXPECT_EQ(text, "escape-room: content error: " + (dir / "assets").string() + " lacks what the game needs:\n  " +
                        kMutations[0].expected + "\n");
    fs::remove_all(dir);
}

}  // namespace
