/*
 * Reads the levels' data files into a catalog kept in level order, and joins each level's data
 * with the code entry of the same number when content or a controller is asked for. load() gathers
 * the level folders, then walks the code entries and strikes out the folder each one uses, so a
 * missing folder, unreadable data, a shared record or a leftover folder refuses the whole catalog.
 * replaceLevel() puts a single level through the same loading and record check. Level n sits at
 * index n - 1 in both lists, which the lookups rely on.
 */
#include "levels/level_catalog.h"

#include <charconv>
#include <set>
#include <stdexcept>
#include <system_error>

#include "engine/level_factory.h"
#include "engine/level_limits.h"
#include "levels/level_modules.h"
#include "levels/walkthrough_steps.h"

namespace levels {
namespace {

// Each level's data lives in its own folder, levels/level<k>/, beside its modules; messages
// name the files from the levels folder up ("levels/level1/tables.json"), or in full when
// they come from elsewhere.
std::filesystem::path levelFolder(const std::filesystem::path& folder, int level) {
    return folder / ("level" + std::to_string(level));
}
std::filesystem::path levelFile(const std::filesystem::path& folder, int level, const char* file) {
    return levelFolder(folder, level) / file;
}
std::string levelFileName(const std::filesystem::path& folder, int level, const char* file) {
    // The paths are compared as written, so the same folder spelled another way gets its full name
    // in messages.
    if (folder != ESCAPE_LEVELS_DIR) return levelFile(folder, level, file).string();
    return "levels/level" + std::to_string(level) + "/" + file;
}

// The number of a level<k> folder's name; none for any other name.
std::optional<int> levelOfFolderName(const std::string& name) {
    const std::string prefix = "level";
    // A leading zero is refused so that "level01" cannot stand for the same level as "level1"; a
    // bare "level" has no number to read.
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0 || name[prefix.size()] == '0')
        return std::nullopt;
    int level = 0;
    const char* end = name.data() + name.size();
    auto [at, problem] = std::from_chars(name.data() + prefix.size(), end, level);
    // The digits must reach the end of the name: "level12" gives 12, "level3b" stops at the b and
    // gives none, and a number too big for an int gives none too.
    if (problem != std::errc() || at != end) return std::nullopt;
    return level;
}

// The levels the folder holds a level<k> folder of; false with the message when it cannot be
// listed.
bool levelFolders(const std::filesystem::path& folder, std::set<int>& levels, std::string& error) {
    std::error_code problem;
    // With an error code the iterator does not throw: a folder that cannot be opened gives the end
    // iterator at once, and a failed step ends the loop, so both are reported below it.
    for (std::filesystem::directory_iterator entry(folder, problem), end; !problem && entry != end;
         entry.increment(problem))
        if (auto level = levelOfFolderName(entry->path().filename().string()); level && entry->is_directory(problem))
            levels.insert(*level);
    if (problem) error = folder.string() + ": cannot be listed: " + problem.message();
    return !problem;
}

std::optional<LevelData> loadLevel(int level, std::string& error, const std::filesystem::path& folder) {
    const std::string tablesName = levelFileName(folder, level, "tables.json");
    // The tables come first because the puzzles and the walkthrough are both read against them.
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
        // The tables are moved only here, after the last reader that needs them.
        return LevelData{std::move(*tables), std::move(set), std::move(walkthrough)};
    } catch (const platform::DataError& e) {
        error = e.what();
        return std::nullopt;
    }
}

// Two levels sharing a record would save over each other's games: false with the message
// when `data`, read from `folder` for `level`, has the record of another of `others`.
bool hasOwnRecord(int level, const LevelData& data, const std::vector<LevelData>& others,
                  const std::filesystem::path& folder, std::string& error) {
    for (const LevelData& other : others) {
        // The level itself is skipped so that replaceLevel() can bring in data that keeps its
        // record name.
        if (other.tables.level == level || other.tables.recordName != data.tables.recordName) continue;
        error = platform::Place{levelFileName(folder, level, "tables.json"), "record"}.where() + ": \"" +
                data.tables.recordName + "\" is already level " + std::to_string(other.tables.level) + "'s record";
        return false;
    }
    return true;
}

}  // namespace

std::optional<LevelCatalog> LevelCatalog::load(const std::filesystem::path& folder, std::string& error) {
    std::set<int> folders;
    if (!levelFolders(folder, folders, error)) return std::nullopt;
    LevelCatalog catalog;
    for (const LevelModule& module : levelModules()) {
        // Each entry must be one above the levels already loaded: after two levels, only 3 will
        // do. This keeps index n - 1 right for both levels_ and levelModules(). A wrong order is a
        // mistake in the code, not in the data, hence an exception.
        if (module.level != catalog.count() + 1)
            throw std::logic_error("levels/level_modules.cpp: the entries are not numbered 1, 2, ... in order");
        // Erasing both checks that the folder exists and leaves in the set just the folders no
        // entry has claimed.
        if (!folders.erase(module.level)) {
            error = levelFolder(folder, module.level).string() + ": level " + std::to_string(module.level) +
                    " has its code entry but no folder";
            return std::nullopt;
        }
        auto data = loadLevel(module.level, error, folder);
        // levels_ holds just the earlier levels here, so each pair of levels is compared once,
        // when the later one loads.
        if (!data || !hasOwnRecord(module.level, *data, catalog.levels_, folder, error)) return std::nullopt;
        catalog.levels_.push_back(std::move(*data));
    }
    if (!folders.empty()) {
        // The set is ordered, so the message names the lowest leftover level.
        error = levelFolder(folder, *folders.begin()).string() + ": level " + std::to_string(*folders.begin()) +
                " has no entry in levels/level_modules.cpp, so none of its rooms would play";
        return std::nullopt;
    }
    return catalog;
}

std::optional<LevelCatalog> LevelCatalog::loadGameLevels(std::string& error) { return load(ESCAPE_LEVELS_DIR, error); }

bool LevelCatalog::replaceLevel(int level, const std::filesystem::path& folder, std::string& error) {
    if (!has(level)) {
        error = "level " + std::to_string(level) + " is not in the level catalog";
        return false;
    }
    auto data = loadLevel(level, error, folder);
    // Everything is loaded and checked before the assignment below, so a failure leaves the old
    // level in place.
    if (!data || !hasOwnRecord(level, *data, levels_, folder, error)) return false;
    levels_[level - 1] = std::move(*data);
    return true;
}

// An unknown level gives null here, while level() throws for it.
const engine::LevelDefinition* LevelCatalog::definition(int level) const {
    return has(level) ? &levels_[level - 1].tables : nullptr;
}

const LevelData& LevelCatalog::level(int level) const {
    if (!has(level)) throw std::out_of_range("level " + std::to_string(level) + " is not in the level catalog");
    return levels_[level - 1];
}

engine::LevelContent LevelCatalog::content(int level) const {
    // The parameter hides the method of the same name, so `this->` is needed to call it.
    const LevelData& data = this->level(level);
    return levelModules()[level - 1].content(data);
}

std::unique_ptr<engine::LevelInterface> LevelCatalog::createController(int level, platform::Clip* levelClip,
                                                                       engine::ShellAccess& shell) const {
    const engine::LevelDefinition& definition = tables(level);
    // Without a clip the caller gets null and no content is built; otherwise each call builds the
    // content anew.
    if (!levelClip) return nullptr;
    return engine::createLevelController(definition, content(level), levelClip, shell);
}

}  // namespace levels
