#pragma once
// One level's initial tables and parameters, read from the level's data file
// (levels/level<k>/tables.json, described in docs/content-format.md). Lists keep the 1-based
// layout with a placeholder at 0.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/exit_door.h"
#include "engine/item_use_rule.h"
#include "platform/runtime/record_store.h"

namespace engine {

using Value = platform::RecordValue;
using List = platform::RecordList;

// One value of a completion rule: an event flag, or the first pick-up mark of an item.
struct CompletionRef {
    enum class Kind { Flag, Item } kind = Kind::Flag;
    int number = 0;
};

// Window pick-up rule: two 0-based parallel lists, kinds 0 (the item numbered by the value
// taken) and 2 (the copy "<item>_<copy>" taken); entries of another kind never hold.
struct WindowRule {
    std::vector<int> kinds;
    std::vector<Value> values;
};

struct LevelDefinition {
    int level = 1;
    std::string recordName;
    int views = 0;
    int zoomShots = 0;
    int items = 0;
    int flags = 0;
    // First and last zoom shot of view v at index v (index 0 unused).
    std::vector<std::pair<int, int>> spotRanges;
    // Rows by view frame; rows 0 and 1 are placeholders (empty). Each row holds the right,
    // left, up and down arrow at 1..4: whether it shows, and the label it turns to ("" none).
    std::vector<std::vector<int>> arrows;
    std::vector<std::vector<std::string>> arrowTargets;
    // Copies per item (index 0 unused); 1 for a single-copy item.
    std::vector<int> copies;
    std::vector<std::optional<ItemUseRule>> uses;        // by item 1..items; none for an item of no use
    std::vector<std::vector<CompletionRef>> completion;  // rules 1..zoomShots
    std::vector<int> windowItems;                        // the item whose press opens window n
    std::vector<WindowRule> windowPickUps;               // what must be picked up in window n
    std::map<int, std::vector<int>> itemsInView;         // items lying directly in view v
    bool ownA3RoomLook = false;                          // the room look on the zoom shots' own a3
    ExitDoorSpec door;                                   // the zoom shot that ends the level

    int windows() const { return int(windowItems.size()) - 1; }
    const ItemUseRule* use(int item) const {
        return item >= 1 && item < int(uses.size()) && uses[item] ? &*uses[item] : nullptr;
    }
};

// Reads a level's data file. Returns none and sets `error` ("name: place: problem") when
// the file is not a regular file of at most level_limits::kFileBytes, does not fit the layout
// or holds more than engine/level_limits.h allows; `name` is what the message calls the file.
std::optional<LevelDefinition> loadLevelDefinition(const std::filesystem::path& file, const std::string& name,
                                                   std::string& error);
std::optional<LevelDefinition> loadLevelDefinition(const std::filesystem::path& file, std::string& error);
// The same on a file already parsed; throws platform::DataError.
LevelDefinition readLevelDefinition(const platform::DataNode& tables);

}  // namespace engine
