// A script's `shot` writes a picture inside the shots folder and nowhere else: a recording
// from a bug report, replayed, cannot replace a file of whoever replays it. Every other
// name, and every name that leads out through a link, is a script error naming the line.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/script/scenario_runner.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

using test_support::contentOf;

bool isPng(const fs::path& file) { return contentOf(file).rfind("\x89PNG\r\n\x1a\n", 0) == 0; }

class ScenarioShotTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        library = new platform::Library;
        library->loadDirectory(fs::path(ESCAPE_TEST_FIXTURES) / "runtime");
    }
    static void TearDownTestSuite() {
        delete library;
        library = nullptr;
    }
    void SetUp() override {
        fs::create_directories(shots);
        fs::create_directories(outside);
        std::ofstream(outside / "notes.txt") << "mine";
        std::ofstream(shots / "notes.txt") << "mine too";
    }
    void TearDown() override { fs::remove_all(root); }

    // Plays the shot third, after a good line and a blank one, so the line number shows.
    int playShot(const std::string& name, std::string& said) {
        app::RunnerOptions options = test_support::gameRunnerOptions();
        options.bare = true;
        options.shotsDir = shots;
        std::ostringstream out;
        app::ScenarioRunner runner(*library, options, out);
        int status = runner.run({"wait 10", "", "shot " + name, "wait 10"});
        said = out.str();
        return status;
    }
    // Every file under the folders, so a test sees that nothing was written or left behind.
    std::vector<std::string> filesUnder(const fs::path& folder) const {
        std::vector<std::string> found;
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            found.push_back(fs::relative(entry.path(), folder).string());
        std::sort(found.begin(), found.end());
        return found;
    }

    static platform::Library* library;
    fs::path root = test_support::freshDataDir("scenario_shot");
    fs::path shots = root / "shots";
    fs::path outside = root / "outside";
};

platform::Library* ScenarioShotTest::library = nullptr;

TEST_F(ScenarioShotTest, APictureIsWrittenInsideTheFolderAndReplacesOnlyItsOwnName) {
    // Another name for a file outside: the picture takes the name's place, the file keeps its content.
    fs::create_hard_link(outside / "notes.txt", shots / "linked.png");
    for (const char* name : {"first.png", "new/deep/second.png", "first.png", "linked.png"}) {
        SCOPED_TRACE(name);
        std::string said;
        EXPECT_EQ(playShot(name, said), 0) << said;
        EXPECT_EQ(said, "0 passed, 0 failed\n");
        EXPECT_TRUE(isPng(shots / name));
    }
    EXPECT_EQ(contentOf(outside / "notes.txt"), "mine");
    // No temporary file is left beside them.
    const std::vector<std::string> expected{"first.png", "linked.png", "new", "new/deep", "new/deep/second.png",
                                            "notes.txt"};
    EXPECT_EQ(filesUnder(shots), expected);
}

struct RefusedShot {
    const char* name;
    const char* says;
};

// A shot's name: a relative path of plain names, ending in .png.
const RefusedShot kRefusedNames[] = {
    {"/tmp/escape-shot.png", "a shot is a .png named inside the shots folder"},
    {"../outside/x.png", "a shot is a .png named inside the shots folder"},
    {"new/../../outside/x.png", "a shot is a .png named inside the shots folder"},
    {"./x.png", "a shot is a .png named inside the shots folder"},
    {".hidden.png", "a shot is a .png named inside the shots folder"},
    {"new//x.png", "a shot is a .png named inside the shots folder"},
    {"new/", "a shot is a .png named inside the shots folder"},
    {"notes.txt", "a shot is a .png named inside the shots folder"},
    {"x.PNG.txt", "a shot is a .png named inside the shots folder"},
    {".png", "a shot is a .png named inside the shots folder"},
};

TEST_F(ScenarioShotTest, ANameOutsideTheRuleIsAScriptErrorAndWritesNothing) {
    for (const RefusedShot& refused : kRefusedNames) {
        SCOPED_TRACE(refused.name);
        std::string said;
        EXPECT_EQ(playShot(refused.name, said), 2) << said;
        EXPECT_EQ(said.rfind(std::string("error line 3: shot \"") + refused.name + "\": " + refused.says, 0), 0u) << said;
        EXPECT_EQ(filesUnder(shots), std::vector<std::string>{"notes.txt"});
        EXPECT_EQ(filesUnder(outside), std::vector<std::string>{"notes.txt"});
    }
}

TEST_F(ScenarioShotTest, NoLinkIsFollowedAndNothingButAPictureIsReplaced) {
    fs::create_directory_symlink(outside, shots / "away");
    fs::create_directories(shots / "inner");
    fs::create_directory_symlink(outside, shots / "inner" / "away");
    fs::create_symlink(outside / "notes.txt", shots / "notes.png");
    fs::create_directories(shots / "folder.png");
    ASSERT_EQ(::mkfifo((shots / "pipe.png").c_str(), 0600), 0);
    const RefusedShot cases[] = {
        {"away/x.png", "away is a symbolic link: shots are written only inside the shots folder"},
        {"inner/away/x.png", "inner/away is a symbolic link: shots are written only inside the shots folder"},
        {"notes.txt/x.png", "notes.txt is not a folder"},
        {"notes.png", "notes.png is a symbolic link: a shot replaces only a picture of its own"},
        {"folder.png", "folder.png is not a file: a shot replaces only a picture of its own"},
        {"pipe.png", "pipe.png is not a file"},
    };
    const std::vector<std::string> before = filesUnder(shots);
    for (const RefusedShot& refused : cases) {
        SCOPED_TRACE(refused.name);
        std::string said;
        EXPECT_EQ(playShot(refused.name, said), 2) << said;
        EXPECT_EQ(said.rfind(std::string("error line 3: ") + refused.says, 0), 0u) << said;
        EXPECT_EQ(filesUnder(shots), before);
        EXPECT_EQ(filesUnder(outside), std::vector<std::string>{"notes.txt"});
        EXPECT_EQ(contentOf(outside / "notes.txt"), "mine");
    }
}

// The disk's trouble is not the script's: the line warns and the run goes on.
TEST_F(ScenarioShotTest, AFolderThatCannotBeWrittenIsAWarningOnTheLine) {
    std::ofstream(root / "a-file") << "not a folder";
    app::RunnerOptions options = test_support::gameRunnerOptions();
    options.bare = true;
    options.shotsDir = root / "a-file";
    std::ostringstream out;
    app::ScenarioRunner runner(*library, options, out);
    EXPECT_EQ(runner.run({"wait 10", "shot x.png", "expect quit == false"}), 0) << out.str();
    EXPECT_EQ(out.str().rfind("warning line 2: cannot open the shots folder " + (root / "a-file").string() + ": ", 0), 0u)
        << out.str();
    EXPECT_NE(out.str().find("1 passed, 0 failed"), std::string::npos) << out.str();
}

}  // namespace
