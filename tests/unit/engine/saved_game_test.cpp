// A saved game is never trusted: a record that cannot be read, or whose values do not fit
// the level, leaves the start page with a new game only, and the game goes on.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/script/scenario_runner.h"
#include "levels/level_catalog.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

class SavedGameTest : public ::testing::Test {
protected:
    // Obtained once for the whole suite and only pointed to, so no test frees it.
    static void SetUpTestSuite() { library = &test_support::gameLibrary(); }
    SavedGameTest() {
        std::random_device rd;
        // The random suffix keeps tests that run at the same time out of each other's directories.
        dir = fs::temp_directory_path() / ("saved-game-test-" + std::to_string(rd()));
        fs::create_directories(dir);
    }
    ~SavedGameTest() override { fs::remove_all(dir); }

    // The stream is a temporary, closed at the end of the statement, so the text has left its
    // buffer before a run starts.
    void writeRecord(const std::string& text) { std::ofstream(dir / "Tarnwick-01.json") << text; }

    // Runs a script in a new runner on this test's directory and returns its status, which is 0 on
    // success. The game's progress passes from one call to the next only through the files in dir;
    // the output gathers in out for the failure message.
    int play(const std::vector<std::string>& lines) {
        app::RunnerOptions options = test_support::gameRunnerOptions();
        options.dataDir = dir;
        app::ScenarioRunner runner(*library, options, out);
        return runner.run(lines);
    }

    int setAside() const {
        int n = 0;
        // The comparison counts as 1 for a file name that contains "rejected" and as 0 otherwise.
        for (const auto& e : fs::directory_iterator(dir)) n += e.path().filename().string().find("rejected") != std::string::npos;
        return n;
    }

    // A record as the game writes it, after a new game on level 1.
    static nlohmann::json goodRecord() {
        // Puts n marks behind an empty text at index 0, so that an index is the number of a flag
        // or zoom shot: marks(37) has 38 entries.
        auto marks = [](int n) {
            nlohmann::json l = nlohmann::json::array({""});
            for (int i = 0; i < n; ++i) l.push_back(0);
            return l;
        };
        nlohmann::json rows = nlohmann::json::array({""});
        for (int i = 0; i < 19; ++i) rows.push_back(nlohmann::json::array({"", 0}));
        rows[14] = nlohmann::json::array({"", 1});  // the held item was picked up
        nlohmann::json rules = nlohmann::json::array({""});
        for (int i = 0; i < 26; ++i) rules.push_back(nlohmann::json::array({"", 0}));
        // Rows are indexed by view frame and frame 2 is the first view, so two placeholders come
        // before the four rows.
        nlohmann::json arrows = nlohmann::json::array({"", "", {"", 1, 0, 0, 0}, {"", 1, 1, 0, 0}, {"", 1, 1, 0, 0},
                                                        {"", 0, 1, 0, 0}});
        // Each inner pair begins with a text, so the JSON library builds an object from the
        // braces. The values agree with one another: ten seconds of play earn 10 x 7 = 70 points
        // and take the countdown from 480 to 470, and item 14 is both held and marked as taken.
        return {{"SameCount", 0},       {"SAME_HIT_ARR", false}, {"GME_TOPCOUNT", 0},   {"GME_TOTAL", 19},
                {"GME_FRAME", 3},       {"GME_ID", 0},           {"GME_BTNARR", arrows}, {"GME_ARRAY", {14}},
                {"COMPLETE_ARR", marks(26)}, {"OBJECTTAKE_ARR", rows}, {"HIT_ID_ARR", marks(37)},
                {"ZOOM_COMPLETE_ARR", rules}, {"GME_STARTED", true}, {"GME_FINKEY", false}, {"Score", 70},
                {"TIMECNT", 470},      {"GameComplete", false}};
    }

    static platform::Library* library;
    fs::path dir;
    std::ostringstream out;
};

platform::Library* SavedGameTest::library = nullptr;

// Leads from the launch to the start page of level 1. A script that restarts has to go through
// these steps a second time.
const std::vector<std::string> kToStartPage{"wait 6000",     "ad close", "wait 2000", "tap play_btn",
                                            "tap next_btns", "tap L1",   "wait 3000"};

TEST_F(SavedGameTest, AGoodRecordOffersContinueAndRestoresIt) {
    writeRecord(goodRecord().dump());
    auto lines = kToStartPage;
    // Frame 2 of LOADBTN means that continuing is offered, frame 1 that it is not.
    for (const char* l : {"expect frame level.LOADBTN == 2", "tap level.LOADBTN", "expect viewframe == 3",
                          "expect held == 14", "expect score == 70", "expect time == 470"})
        lines.push_back(l);
    EXPECT_EQ(play(lines), 0) << out.str();
    EXPECT_EQ(setAside(), 0);
}

TEST_F(SavedGameTest, RecordsThatDoNotFitAreSetAsideAndNewGameStillPlays) {
    struct Case {
        const char* what;
        // Changes a good record in one place; null stands for text that is not JSON.
        std::function<void(nlohmann::json&)> spoil;
    };
    // Many cases lie just past a border: 0 and 481 for the countdown, 27 for the 26 zoom shots, 37
    // flag entries where 38 are due. A score of 2147483647 fits an int but is above the maximum of
    // 2147483646. 3e9 and 1e12 do not fit one, so the range has to be checked before they are
    // converted.
    const Case cases[] = {
        {"garbage", nullptr},
        {"view frame of no view", [](nlohmann::json& r) { r["GME_FRAME"] = 9; }},
        {"open zoom shot in another view", [](nlohmann::json& r) { r["GME_TOPCOUNT"] = 1; }},
        {"zoom shot beyond the level", [](nlohmann::json& r) { r["GME_TOPCOUNT"] = 27; }},
        {"flags too short", [](nlohmann::json& r) { r["HIT_ID_ARR"].erase(5); }},
        {"flag neither 0 nor 1", [](nlohmann::json& r) { r["HIT_ID_ARR"][3] = 2; }},
        {"held item twice", [](nlohmann::json& r) { r["GME_ARRAY"] = {14, 14}; }},
        {"held item of no level", [](nlohmann::json& r) { r["GME_ARRAY"] = {40}; }},
        {"countdown at 0", [](nlohmann::json& r) { r["TIMECNT"] = 0; }},
        {"score as text", [](nlohmann::json& r) { r["Score"] = "70"; }},
        {"a key missing", [](nlohmann::json& r) { r.erase("GME_ID"); }},
        {"an eighteenth key", [](nlohmann::json& r) { r["Unknown"] = 0; }},
        {"an eighteenth key holding a large value", [](nlohmann::json& r) { r["Notes"] = std::string(100000, 'x'); }},
        {"held item never picked up", [](nlohmann::json& r) { r["OBJECTTAKE_ARR"][14][1] = 0; }},
        {"held item 0", [](nlohmann::json& r) { r["GME_ARRAY"] = {0}; }},
        {"held list not a list", [](nlohmann::json& r) { r["GME_ARRAY"] = 14; }},
        {"score above what an int holds", [](nlohmann::json& r) { r["Score"] = 3e9; }},
        {"score far above", [](nlohmann::json& r) { r["Score"] = 1e12; }},
        {"score one above its maximum", [](nlohmann::json& r) { r["Score"] = 2147483647; }},
        {"score negative", [](nlohmann::json& r) { r["Score"] = -7; }},
        {"score a fraction", [](nlohmann::json& r) { r["Score"] = 70.5; }},
        {"countdown above its start", [](nlohmann::json& r) { r["TIMECNT"] = 481; }},
        {"multi-copy counter beyond the level's copies", [](nlohmann::json& r) { r["SameCount"] = 2; }},
        {"former child index beyond any view", [](nlohmann::json& r) { r["GME_ID"] = 3e9; }},
        {"item count of another level", [](nlohmann::json& r) { r["GME_TOTAL"] = 16; }},
        {"flag as a boolean", [](nlohmann::json& r) { r["HIT_ID_ARR"][3] = true; }},
        {"arrow row too long", [](nlohmann::json& r) { r["GME_BTNARR"][2].push_back(0); }},
        {"taken row of another length", [](nlohmann::json& r) { r["OBJECTTAKE_ARR"][3].push_back(0); }},
        {"completion mark 2", [](nlohmann::json& r) { r["ZOOM_COMPLETE_ARR"][1][1] = 2; }},
        {"placeholder a number", [](nlohmann::json& r) { r["COMPLETE_ARR"][0] = 0; }},
        {"completion mark as text", [](nlohmann::json& r) { r["GameComplete"] = "false"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts from an empty directory, so that the count of files set aside below belongs to
        // this case alone.
        fs::remove_all(dir);
        fs::create_directories(dir);
        if (c.spoil) {
            nlohmann::json record = goodRecord();
            c.spoil(record);
            writeRecord(record.dump());
        } else {
            writeRecord("{\"Score\": 7, \"GME_FRAME\": [[[");
        }
        auto lines = kToStartPage;
        // The tap on LOADBTN must do nothing, which leaves the level on frame 1. The new game then
        // starts at view frame 2 with nothing held, while goodRecord has frame 3 and item 14, so a
        // value restored from it would show.
        for (const char* l : {"expect frame level.LOADBTN == 1", "tap level.LOADBTN", "expect frame level == 1",
                              "tap level.Play_level", "expect viewframe == 2", "expect held == \"\""})
            lines.push_back(l);
        out.str("");
        EXPECT_EQ(play(lines), 0) << out.str();
        EXPECT_EQ(setAside(), 1);
    }
}

// Continuing near the top of the score: the tick stops at the largest multiple of 7 an int
// holds, and the record written there is still a good one.
TEST_F(SavedGameTest, TheScoreStopsAtItsMaximumInsteadOfOverflowing) {
    nlohmann::json record = goodRecord();
    // One tick would make this 2147483647, which an int still holds but which is above the
    // maximum; the score becomes 2147483646 = 7 x 306783378 instead. Adding 7 once more would
    // overflow.
    record["Score"] = 2147483640;
    writeRecord(record.dump());
    auto lines = kToStartPage;
    for (const char* l : {"expect frame level.LOADBTN == 2", "tap level.LOADBTN", "expect score == 2147483640",
                          "wait 1000", "expect score == 2147483646", "wait 5000", "expect score == 2147483646",
                          "deactivate", "expect record 1 Score == 2147483646", "restart"})
        lines.push_back(l);
    // After the restart the game has only the record on disk to go by, so the way to the start
    // page is repeated and Continue has to bring the maximum back.
    for (const std::string& l : kToStartPage) lines.push_back(l);
    for (const char* l : {"expect frame level.LOADBTN == 2", "tap level.LOADBTN", "expect score == 2147483646",
                          "wait 3000", "expect score == 2147483646"})
        lines.push_back(l);
    EXPECT_EQ(play(lines), 0) << out.str();
    // The maximum itself reads back as valid; a limit one lower in the reader would set the game's
    // own record aside.
    EXPECT_EQ(setAside(), 0);
}

// A FIFO where the record should be would block the open for good; the game runs in a child
// under an alarm so that such a hang fails the test instead of stopping it.
TEST_F(SavedGameTest, AFifoInPlaceOfTheRecordIsSetAsideAndNewGameStillPlays) {
    ASSERT_EQ(::mkfifo((dir / "Tarnwick-01.json").c_str(), 0644), 0);
    auto lines = kToStartPage;
    for (const char* l : {"expect frame level.LOADBTN == 1", "tap level.Play_level", "expect viewframe == 2"})
        lines.push_back(l);
    // The statement runs in a child process. If the open blocks, the alarm's signal ends the
    // child, which is not an exit with code 0, so the assertion fails. The child's copy of out is
    // lost to the parent, hence the print to stderr, and _Exit skips the fixture's destructor,
    // which would delete the directory the parent still looks at.
    ASSERT_EXIT(
        {
            ::alarm(20);
            int status = play(lines);
            if (status != 0) std::fputs(out.str().c_str(), stderr);
            std::_Exit(status);
        },
        ::testing::ExitedWithCode(0), "");
    // The child set the FIFO aside on disk, so the parent can count it here.
    EXPECT_EQ(setAside(), 1);
}

}  // namespace
