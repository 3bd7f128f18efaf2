#pragma once
// Saved games carried in a recorded session. A session played on top of saved games replays
// only on top of the same ones: the recorder writes each level's record as the session found
// it, as a `saved L RECORD` line, and the runner's `saved` puts it back in place.
#include <string>
#include <vector>

#include "app/session.h"

namespace app {

// A `saved L RECORD` line for each level whose record holds anything, in level order; the
// record is the one-line JSON of its file.
std::vector<std::string> savedRecordLines(Session& session);

// Puts level `level`'s saved record in place from the JSON text of its file: in the session's
// record store and its file, as the game would have saved it. The text is checked exactly as a
// file read back is; std::invalid_argument when it is not a record or there is no such level.
void putSavedRecord(Session& session, int level, const std::string& text);

}  // namespace app
