#pragma once
// Reading puzzle instances from a level's data (levels/level<k>/puzzles.json): what every
// puzzle kind's reader shares. Numbers are checked against the level's tables (a flag, an
// item, a zoom shot or a view the level does not have is an error at its place), counts are
// held to engine/level_limits.h, and the level-wide settings the kinds use travel with them.
#include <vector>

#include "engine/level_definition.h"
#include "engine/level_limits.h"
#include "platform/runtime/json_reader.h"
#include "puzzles/puzzle_steps.h"

namespace puzzles {

// The level a puzzle instance belongs to: its tables, and the settings its puzzles share.
struct PuzzleLevel {
    const engine::LevelDefinition* tables = nullptr;
    RoomLook::Form roomLookForm = RoomLook::Form::Child;  // how the level shows a puzzle's state
    double dialDelayMs = 0;                                // dial locks: solving tap to solved animation
    GlowValues orderGlow;                                  // click orders: the pressed look's glow

    int level() const { return tables->level; }
    // Each a whole number from 1 to the level's count ("expected a whole number from 1 to N").
    int flag(const platform::DataNode& v) const { return v.integer(1, tables->flags); }
    int item(const platform::DataNode& v) const { return v.integer(1, tables->items); }
    int zoomShot(const platform::DataNode& v) const { return v.integer(1, tables->zoomShots); }
    int view(const platform::DataNode& v) const { return v.integer(1, tables->views); }
    std::vector<int> flags(const platform::DataNode& v) const;
    std::vector<int> items(const platform::DataNode& v) const;
};

// A glow as {"colour": "#rrggbb", "opacity", "blurX", "blurY", "strength", "quality", "inner"}.
GlowValues readGlow(const platform::DataNode& v);
// A form of room look: "child" or "ownLabels".
RoomLook::Form readRoomLookForm(const platform::DataNode& v);
// Sub-targets as [[item, flag], ...].
std::vector<SubTarget> readSubTargets(const platform::DataNode& v, const PuzzleLevel& level);
// An item step: {"flag", "waitLabel", "animationLabel", "animationSetsFlag",
// "animationClearsSubZoom", "waitOpensGate", "subTargets"}.
ItemStep readItemStep(const platform::DataNode& v, const PuzzleLevel& level);
// The instance's "roomLook" where it has one; else the level's form showing the solve (a2 on
// the room-look child, a3 on the zoom shot's own labels) and hiding the prizes once taken.
RoomLook readRoomLook(const platform::DataNode& instance, const PuzzleLevel& level, int solvedFlag,
                      const std::vector<int>& prizes);

}  // namespace puzzles
