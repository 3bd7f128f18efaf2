#pragma once
// Copies of saved games that the page kept where they survive it going away (the browser's
// localStorage) and that are newer than what IndexedDB holds: the page puts each in a folder
// as "<name>.json", or "<name>.removed" for a record the game had removed, before the game
// starts. Each is checked as a record's file is and, when usable, replaces the record, which
// writes it back through the store as any save; a copy that is not a record is refused.
#include <filesystem>
#include <functional>
#include <string>

#include "platform/runtime/record_store.h"

namespace web {

// Takes every copy in `folder` into `records` and empties the folder; `refused` is told the
// name of each copy that was not a usable record.
void takeUnsavedCopies(platform::RecordStore& records, const std::filesystem::path& folder,
                       const std::function<void(const std::string& name)>& refused);

}  // namespace web
