#include "levels/level_catalog.h"

#include <array>
#include <optional>
#include <stdexcept>

#include "engine/level_factory.h"
#include "engine/level_limits.h"
#include "levels/level1/level1.h"
#include "levels/level2/level2.h"
#include "levels/level3/level3.h"
#include "levels/walkthrough_steps.h"

namespace levels {
namespace {

// What a level's data files give: its tables, its puzzle instances and its walkthrough's steps.
struct LevelData {
    engine::LevelDefinition tables;
    puzzles::PuzzleSet puzzles;
    std::vector<engine::WalkthroughStep> walkthrough;
};

std::array<std::optional<LevelData>, 4>& catalog() {
    static std::array<std::optional<LevelData>, 4> levels;
    return levels;
}

// The levels whose tables and content exist.
constexpr int kLevels[] = {1, 2, 3};

// Each level's data lives in its own folder, levels/level<k>/, beside its modules; messages
// name the files from the levels folder up ("levels/level1/tables.json"), or in full when
// they come from elsewhere.
std::filesystem::path levelFile(const std::filesystem::path& folder, int level, const char* file) {
    return folder / ("level" + std::to_string(level)) / file;
}
std::string levelFileName(const std::filesystem::path& folder, int level, const char* file) {
    if (folder != ESCAPE_LEVELS_DIR) return levelFile(folder, level, file).string();
    return "levels/level" + std::to_string(level) + "/" + file;
}

std::optional<LevelData> loadLevel(int level, std::string& error,
                                   const std::filesystem::path& folder = ESCAPE_LEVELS_DIR) {
    const std::string tablesName = levelFileName(folder, level, "tables.json");
    auto tables = engine::loadLevelDefinition(levelFile(folder, level, "tables.json"), tablesName, error);
    if (!tables) return std::nullopt;
    try {
        // The folder says which level the data is; a file copied from another level's folder
        // and left unchanged would play that level's record and content here.
        if (tables->level != level)
            platform::Place{tablesName, "level"}.fail(std::to_string(tables->level) +
                                                      " is not the level of its folder, level" + std::to_string(level));
        const std::string name = levelFileName(folder, level, "puzzles.json");
        platform::Json file =
            platform::readJsonFile(levelFile(folder, level, "puzzles.json"), name, engine::level_limits::kFileBytes);
        puzzles::PuzzleSet set = puzzles::readPuzzleSet(platform::DataNode(file, {name, ""}), *tables);
        auto walkthrough = readWalkthroughSteps(levelFile(folder, level, "walkthrough_steps.json"),
                                                levelFileName(folder, level, "walkthrough_steps.json"), *tables);
        return LevelData{std::move(*tables), std::move(set), std::move(walkthrough)};
    } catch (const platform::DataError& e) {
        error = e.what();
        return std::nullopt;
    }
}

// Two levels sharing a record would save over each other's games: false with the message
// when `data`, read from `folder`, has the record of another level among `others`.
bool hasOwnRecord(int level, const LevelData& data, const std::array<std::optional<LevelData>, 4>& others,
                  const std::filesystem::path& folder, std::string& error) {
    for (int other : kLevels) {
        if (other == level || !others[other] || others[other]->tables.recordName != data.tables.recordName) continue;
        error = platform::Place{levelFileName(folder, level, "tables.json"), "record"}.where() + ": \"" +
                data.tables.recordName + "\" is already level " + std::to_string(other) + "'s record";
        return false;
    }
    return true;
}

const LevelData& loaded(int level) {
    if (level < 1 || level > 3 || !catalog()[level])
        throw std::out_of_range("level " + std::to_string(level) + " is not in the level catalog");
    return *catalog()[level];
}

}  // namespace

bool loadLevelCatalog(std::string& error) {
    // All levels are read and checked together before any replaces what the catalog holds.
    std::array<std::optional<LevelData>, 4> read;
    for (int level : kLevels) {
        read[level] = loadLevel(level, error);
        if (!read[level] || !hasOwnRecord(level, *read[level], read, ESCAPE_LEVELS_DIR, error)) return false;
    }
    for (int level : kLevels) catalog()[level] = std::move(read[level]);
    return true;
}

bool loadLevelData(int level, const std::filesystem::path& folder, std::string& error) {
    if (level < 1 || level > 3) {
        error = "level " + std::to_string(level) + " is not in the level catalog";
        return false;
    }
    auto data = loadLevel(level, error, folder);
    if (!data || !hasOwnRecord(level, *data, catalog(), folder, error)) return false;
    catalog()[level] = std::move(*data);
    return true;
}

const engine::LevelDefinition* levelDefinition(int level) {
    if (level < 1 || level > 3 || !catalog()[level]) return nullptr;
    return &catalog()[level]->tables;
}

const engine::LevelDefinition& levelTables(int level) { return loaded(level).tables; }

const puzzles::PuzzleSet& levelPuzzles(int level) { return loaded(level).puzzles; }

const std::vector<engine::WalkthroughStep>& walkthroughSteps(int level) { return loaded(level).walkthrough; }

engine::LevelContent levelContent(int level) {
    switch (level) {
        case 1: return level1Content();
        case 2: return level2Content();
        case 3: return level3Content();
        default: return {};
    }
}

std::unique_ptr<engine::LevelInterface> createLevel(int level, platform::Clip* levelClip, engine::ShellAccess& shell) {
    const engine::LevelDefinition& definition = levelTables(level);
    if (!levelClip) return nullptr;
    return engine::createLevelController(definition, levelContent(level), levelClip, shell);
}

}  // namespace levels
