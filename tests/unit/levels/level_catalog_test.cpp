// The level catalog: its levels are the level folders that have their code entry; a level it
// does not hold is an error, never a quiet absence that leaves a test or the shell without
// its level; and level data that would play another level's game, share its saved game or
// not be a file at all is refused, naming the file.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>

#include "levels/level_catalog.h"
#include "platform/runtime/json_reader.h"
#include "shell/app_shell.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using platform::Json;

TEST(LevelCatalog, ALevelItLacksIsAnError) {
    const levels::LevelCatalog& catalog = test_support::levelCatalog();
    const int last = catalog.count();
    EXPECT_EQ(catalog.tables(last).level, last);
    EXPECT_THROW(catalog.tables(last + 1), std::out_of_range);
    EXPECT_THROW(catalog.puzzles(0), std::out_of_range);
    EXPECT_THROW(catalog.content(last + 1), std::out_of_range);
    EXPECT_EQ(catalog.definition(last + 1), nullptr);
    EXPECT_FALSE(catalog.has(0));
}

// The game's levels are its level folders, each level k the one of levels/level<k>.
TEST(LevelCatalog, ItsLevelsAreTheLevelFolders) {
    int folders = 0;
    for (const auto& entry : fs::directory_iterator(ESCAPE_LEVELS_DIR))
        folders += entry.is_directory() && entry.path().filename().string().rfind("level", 0) == 0;
    const levels::LevelCatalog& catalog = test_support::levelCatalog();
    ASSERT_GT(catalog.count(), 0);
    EXPECT_EQ(catalog.count(), folders);
    for (int level = 1; level <= catalog.count(); ++level) EXPECT_EQ(catalog.tables(level).level, level);
}

// The build lists a walkthrough address for each level folder it found, and none beyond.
TEST(LevelCatalog, EveryLevelHasTheWalkthroughAddressTheBuildSets) {
    const int count = test_support::levelCatalog().count();
    for (int level = 1; level <= count; ++level)
        EXPECT_FALSE(shell::builtLevelSettings(level).walkthroughAddress.empty()) << "level " << level;
    EXPECT_TRUE(shell::builtLevelSettings(count + 1).walkthroughAddress.empty());
}

// A copy of the game's level folders, changed one way each: a level folder without its code
// entry, or an entry without its folder, is refused naming the folder; names that are no
// level folder are let be.
TEST(LevelCatalog, AFolderAndItsEntryGoTogether) {
    const int count = test_support::levelCatalog().count();
    struct Case {
        const char* what;
        std::function<void(const fs::path& folder)> change;
        std::string message;  // after the folder; empty: loads
    };
    const Case cases[] = {
        {"unchanged", [](const fs::path&) {}, ""},
        {"a level folder beyond the entries",
         [count](const fs::path& f) { fs::create_directory(f / ("level" + std::to_string(count + 1))); },
         "/level" + std::to_string(count + 1) + ": level " + std::to_string(count + 1) +
             " has no entry in levels/level_modules.cpp, so none of its rooms would play"},
        {"the last level's folder gone",
         [count](const fs::path& f) { fs::remove_all(f / ("level" + std::to_string(count))); },
         "/level" + std::to_string(count) + ": level " + std::to_string(count) + " has its code entry but no folder"},
        {"folders that are no level's",
         [](const fs::path& f) {
             for (const char* name : {"level0", "level01", "levelx", "level2b", "levels"}) fs::create_directory(f / name);
         },
         ""},
        {"a file named as a level folder",
         [count](const fs::path& f) { std::ofstream(f / ("level" + std::to_string(count + 1))) << "{}"; }, ""},
    };
    for (const Case& c : cases) {
        const fs::path folder = test_support::freshDataDir("level_catalog");
        for (int level = 1; level <= count; ++level) {
            const std::string name = "level" + std::to_string(level);
            fs::create_directory(folder / name);
            for (const char* file : {"tables.json", "puzzles.json", "walkthrough_steps.json"})
                fs::copy_file(fs::path(ESCAPE_LEVELS_DIR) / name / file, folder / name / file);
        }
        c.change(folder);
        std::string error;
        std::optional<levels::LevelCatalog> catalog = levels::LevelCatalog::load(folder, error);
        if (c.message.empty()) {
            ASSERT_TRUE(catalog) << c.what << ": " << error;
            EXPECT_EQ(catalog->count(), count) << c.what;
        } else {
            EXPECT_FALSE(catalog) << c.what;
            EXPECT_EQ(error, folder.string() + c.message) << c.what;
        }
        fs::remove_all(folder);
    }
}

TEST(LevelCatalog, AFolderThatCannotBeListedIsRefused) {
    const fs::path missing = test_support::freshDataDir("level_catalog") / "missing";
    std::string error;
    EXPECT_FALSE(levels::LevelCatalog::load(missing, error));
    EXPECT_EQ(error.rfind(missing.string() + ": cannot be listed: ", 0), 0u) << error;
}

Json levelTwoFile(const char* file) {
    std::ifstream in(fs::path(ESCAPE_LEVELS_DIR) / "level2" / file);
    return Json::parse(in);
}

void writeJson(const fs::path& file, const Json& json) { std::ofstream(file) << json.dump(2); }

// Level 2's data copied to a folder of its own with one change each: every one is refused
// with the file and the key, and the catalog keeps the level 2 it had.
TEST(LevelCatalog, LevelDataItShouldRefuseIsRefusedAndTheCatalogKept) {
    struct Case {
        const char* what;
        std::function<void(const fs::path& level2)> change;
        std::string message;  // after the folder
    };
    auto editTables = [](std::function<void(Json&)> edit) {
        return [edit](const fs::path& level2) {
            Json tables = levelTwoFile("tables.json");
            edit(tables);
            writeJson(level2 / "tables.json", tables);
        };
    };
    auto replaceWith = [](const char* file, std::function<void(const fs::path&)> make) {
        return [file, make](const fs::path& level2) {
            fs::remove(level2 / file);
            make(level2 / file);
        };
    };
    const Case cases[] = {
        {"a level number not its folder's", editTables([](Json& t) { t["level"] = 3; }),
         "/level2/tables.json: level: 3 is not the level of its folder, level2"},
        {"another level's record", editTables([](Json& t) { t["record"] = "Tarnwick-01"; }),
         "/level2/tables.json: record: \"Tarnwick-01\" is already level 1's record"},
        {"tables.json a directory", replaceWith("tables.json", [](const fs::path& f) { fs::create_directory(f); }),
         "/level2/tables.json: is a directory"},
        {"tables.json a FIFO", replaceWith("tables.json", [](const fs::path& f) { ASSERT_EQ(mkfifo(f.c_str(), 0600), 0); }),
         "/level2/tables.json: is not a regular file"},
        {"puzzles.json a directory", replaceWith("puzzles.json", [](const fs::path& f) { fs::create_directory(f); }),
         "/level2/puzzles.json: is a directory"},
        {"a click order longer than any the game plays",
         [](const fs::path& level2) {
             Json puzzles = levelTwoFile("puzzles.json");
             Json& order = puzzles["clickOrders"][0]["order"];
             while (order.size() <= 64) order.push_back(1);
             writeJson(level2 / "puzzles.json", puzzles);
         },
         "/level2/puzzles.json: clickOrders[0].order: has 65 entries; at most 64"},
    };
    for (const Case& c : cases) {
        const fs::path folder = test_support::freshDataDir("level_catalog");
        fs::create_directory(folder / "level2");
        for (const char* file : {"tables.json", "puzzles.json"})
            fs::copy_file(fs::path(ESCAPE_LEVELS_DIR) / "level2" / file, folder / "level2" / file);
        c.change(folder / "level2");
        levels::LevelCatalog catalog = test_support::levelCatalog();
        std::string error;
        EXPECT_FALSE(catalog.replaceLevel(2, folder, error)) << c.what;
        EXPECT_EQ(error, folder.string() + c.message) << c.what;
        EXPECT_EQ(catalog.tables(2).recordName, "Tarnwick-02") << c.what << ": the catalog's level 2 was replaced";
        fs::remove_all(folder);
    }
}

// The copy unchanged loads in the level's place: the checks refuse only what they should.
TEST(LevelCatalog, ALevelsOwnDataFromAnotherFolderLoads) {
    const fs::path folder = test_support::freshDataDir("level_catalog");
    fs::create_directory(folder / "level2");
    for (const char* file : {"tables.json", "puzzles.json"})
        fs::copy_file(fs::path(ESCAPE_LEVELS_DIR) / "level2" / file, folder / "level2" / file);
    levels::LevelCatalog catalog = test_support::levelCatalog();
    std::string error;
    EXPECT_TRUE(catalog.replaceLevel(2, folder, error)) << error;
    EXPECT_TRUE(catalog.replaceLevel(2, ESCAPE_LEVELS_DIR, error)) << error;
    EXPECT_FALSE(catalog.replaceLevel(catalog.count() + 1, folder, error));
    EXPECT_EQ(error, "level " + std::to_string(catalog.count() + 1) + " is not in the level catalog");
    fs::remove_all(folder);
}

}  // namespace
