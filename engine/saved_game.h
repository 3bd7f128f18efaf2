#pragma once
// The level state as the saved-game record holds it, under the record's own keys.
#include <optional>

#include "engine/level_definition.h"
#include "engine/level_state.h"
#include "platform/runtime/record_store.h"

namespace engine {

// Writes every key of the state to the record and the record to its file.
void writeSavedGame(const LevelState& state, const LevelDefinition& level, platform::Record& record);
// The state the record holds, or none when it does not fit the level: a key missing, extra,
// of another type or out of its range, or an open zoom shot or held item the rest denies.
std::optional<LevelState> readSavedGame(const platform::Record& record, const LevelDefinition& level);

}  // namespace engine
