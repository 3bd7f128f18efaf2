#include "app/script/saved_records.h"

#include <stdexcept>

#include "levels/level_catalog.h"

namespace app {

std::vector<std::string> savedRecordLines(Session& session) {
    std::vector<std::string> lines;
    const levels::LevelCatalog* levels = session.levels();
    for (int level = 1; levels && level <= levels->count(); ++level) {
        const engine::LevelDefinition* definition = levels->definition(level);
        // Opening it reads the file now rather than when the level opens: the same content,
        // and a damaged file is set aside as the level would set it aside.
        const platform::Record& record = session.records().open(definition->recordName);
        if (record.size() == 0) continue;
        // A record read from a file can always be written back as one.
        if (auto text = record.text()) lines.push_back("saved " + std::to_string(level) + " " + *text);
    }
    return lines;
}

void putSavedRecord(Session& session, int level, const std::string& text) {
    const engine::LevelDefinition* definition = session.levels() ? session.levels()->definition(level) : nullptr;
    if (!definition) throw std::invalid_argument("there is no level " + std::to_string(level) + " to save a record of");
    platform::Record& record = session.records().open(definition->recordName);
    if (!record.assign(text))
        throw std::invalid_argument("level " + std::to_string(level) +
                                    "'s record is not one a saved-game file may hold: a JSON object of numbers, "
                                    "booleans, texts and lists of these, at most 1 MB");
    // Where the data directory cannot be written the record still holds it for this start.
    record.write();
}

}  // namespace app
