#pragma once
// The levels of the game: every levels/level<k>/ folder with its data files, each with its
// entry in levels/level_modules.cpp, read once at start-up into an object that the hosts
// hand to whoever needs the levels (the shell's settings, the level factory, the tools).
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/level_content.h"
#include "engine/level_definition.h"
#include "engine/shell_access.h"
#include "engine/walkthrough_steps.h"
#include "levels/level_data.h"
#include "puzzles/puzzle_set.h"

namespace levels {

class LevelCatalog {
public:
    // Reads every level of `folder`; none with `error` naming the file, the place and the
    // problem. Besides each file's own faults, a level<k> folder without its code entry, an
    // entry without its folder, a level whose "level" is not its folder's number, and a
    // "record" another level has are refused.
    static std::optional<LevelCatalog> load(const std::filesystem::path& folder, std::string& error);
    // The game's own levels, from the levels folder of the source tree.
    static std::optional<LevelCatalog> loadGameLevels(std::string& error);

    // Reads one level's data from folder/level<k>/ in place of the catalog's own, for variants
    // of a level tried out or tested, with the same checks against the other levels; false
    // with the message, the catalog left as it was.
    bool replaceLevel(int level, const std::filesystem::path& folder, std::string& error);

    // The levels are numbered 1 to count().
    int count() const { return static_cast<int>(levels_.size()); }
    bool has(int level) const { return level >= 1 && level <= count(); }

    // A level's tables; none for a level the catalog does not hold.
    const engine::LevelDefinition* definition(int level) const;
    // A level's data; a level the catalog does not hold is an error (std::out_of_range).
    const LevelData& level(int level) const;
    const engine::LevelDefinition& tables(int level) const { return this->level(level).tables; }
    const puzzles::PuzzleSet& puzzles(int level) const { return this->level(level).puzzles; }
    // The steps of a level's walkthrough with what each adds to its state; empty for a level
    // without a table.
    const std::vector<engine::WalkthroughStep>& walkthroughSteps(int level) const {
        return this->level(level).walkthrough;
    }
    // The zoom-shot and window content of a level, as its controller runs it.
    engine::LevelContent content(int level) const;
    // A fresh controller of a level on its level clip, for the shell that asks; none without
    // a level clip.
    std::unique_ptr<engine::LevelInterface> createController(int level, platform::Clip* levelClip,
                                                             engine::ShellAccess& shell) const;

private:
    std::vector<LevelData> levels_;  // level k at k - 1
};

}  // namespace levels
