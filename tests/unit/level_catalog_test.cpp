// The level catalog: a level it has not loaded is an error, never a quiet absence that
// leaves a test or the shell without its level; and level data that would play another
// level's game, share its saved game or not be a file at all is refused, naming the file.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>

#include "levels/level_catalog.h"
#include "platform/json_reader.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using platform::Json;

TEST(LevelCatalog, ALevelItLacksIsAnError) {
    test_support::loadLevelCatalog();
    EXPECT_EQ(levels::levelTables(3).level, 3);
    EXPECT_THROW(levels::levelTables(4), std::out_of_range);
    EXPECT_THROW(levels::levelPuzzles(0), std::out_of_range);
    EXPECT_EQ(levels::levelDefinition(4), nullptr);
}

Json levelTwoFile(const char* file) {
    std::ifstream in(fs::path(ESCAPE_LEVELS_DIR) / "level2" / file);
    return Json::parse(in);
}

void writeJson(const fs::path& file, const Json& json) { std::ofstream(file) << json.dump(2); }

// Level 2's data copied to a folder of its own with one change each: every one is refused
// with the file and the key, and the catalog keeps the level 2 it had.
TEST(LevelCatalog, LevelDataItShouldRefuseIsRefusedAndTheCatalogKept) {
    test_support::loadLevelCatalog();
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
        std::string error;
        EXPECT_FALSE(levels::loadLevelData(2, folder, error)) << c.what;
        EXPECT_EQ(error, folder.string() + c.message) << c.what;
        EXPECT_EQ(levels::levelTables(2).recordName, "Tarnwick-02") << c.what << ": the catalog's level 2 was replaced";
        fs::remove_all(folder);
    }
}

// The copy unchanged loads in the level's place: the checks refuse only what they should.
TEST(LevelCatalog, ALevelsOwnDataFromAnotherFolderLoads) {
    test_support::loadLevelCatalog();
    const fs::path folder = test_support::freshDataDir("level_catalog");
    fs::create_directory(folder / "level2");
    for (const char* file : {"tables.json", "puzzles.json"})
        fs::copy_file(fs::path(ESCAPE_LEVELS_DIR) / "level2" / file, folder / "level2" / file);
    std::string error;
    EXPECT_TRUE(levels::loadLevelData(2, folder, error)) << error;
    EXPECT_TRUE(levels::loadLevelData(2, ESCAPE_LEVELS_DIR, error)) << error;
    fs::remove_all(folder);
}

}  // namespace
