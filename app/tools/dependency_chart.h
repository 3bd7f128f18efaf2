#pragma once
// A level's puzzle dependency chart, derived from its analysis: which items, zoom shots,
// puzzles and flags each step of progress needs, written as a Graphviz graph.
#include <iosfwd>

#include "app/tools/level_analysis.h"

namespace app {

// Writes the chart of an analysed level: an edge A -> B says B needs A, in every way the
// exploration found to reach B.
void writeDependencyChart(const LevelAnalysis& analysis, const levels::LevelCatalog& levels, std::ostream& out);

}  // namespace app
