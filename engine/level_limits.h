#pragma once
// How much one level's data (levels/level<k>/tables.json and puzzles.json) may hold. Each
// limit is far above what the three levels use (the most any of them has is noted beside it)
// and low enough that the game honours a level at every limit at once: its tables and saved
// record stay small, and the level analysis, which plays a click order as one move and
// tries the states the tables span, stays within its memory and time. The readers refuse a
// count above its limit at its place in the file.
#include <cstdint>

namespace engine::level_limits {

// The files themselves: each of the three levels' is under 4 KB.
inline constexpr std::uintmax_t kFileBytes = 1 << 20;

// tables.json
inline constexpr int kViews = 16;             // 4
inline constexpr int kZoomShots = 128;        // 28
inline constexpr int kItems = 128;            // 26
inline constexpr int kFlags = 256;            // 45
inline constexpr int kCopies = 16;            // copies of one item: 1
inline constexpr int kWindows = 16;           // inspection windows: 3
inline constexpr int kUseTargets = 16;        // targets of an item's use, flags of its group: 2
inline constexpr int kRuleValues = 16;        // values of a zoom shot's completion rule: 2
inline constexpr int kWindowRuleEntries = 16; // entries of a window pick-up rule: 1
inline constexpr int kWindowValueNesting = 2; // how deep lists go in a window rule, its own included: 1

// puzzles.json
inline constexpr int kButtons = 64;           // buttons of a click order: 12
inline constexpr int kOrderTaps = 64;         // taps of a click order: 12
inline constexpr int kDials = 16;             // dials of a dial lock: 6
inline constexpr int kDialWrapFrame = 100;    // the frame past a dial's last face: 11
inline constexpr int kToggleTiles = 64;       // tiles of a toggle panel: 7
inline constexpr int kGridSide = 6;           // rows or columns of a swap grid: 5
inline constexpr int kListedNumbers = 32;     // flags, items, looks or steps an instance lists: 4

}  // namespace engine::level_limits
