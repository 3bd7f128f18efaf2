/*
 * Turns the steps of progress found by a level's exploration into a Graphviz digraph. Steps are
 * first grouped by the flag or item they gave, and each group is narrowed to the needs its steps
 * share. Nodes are then written for zoom shots, items and flags, followed by the edges, with flags
 * that another needed flag already implies left out.
 */
#include "app/tools/dependency_chart.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <ostream>
#include <set>
#include <string>

#include "levels/level_catalog.h"

namespace app {
namespace {

// What every explored way to one result had in common.
struct Needs {
    // Tells a result with no step yet from one whose common needs have shrunk to nothing; without
    // it, an empty set would be filled again by the next step.
    bool seen = false;
    std::set<int> flags;
    std::set<int> items;      // dropped to get it
    std::set<int> zoomShots;  // open when it happened

    void add(const ProgressStep& step) {
        std::set<int> flagsNow(step.flagsBefore.begin(), step.flagsBefore.end());
        std::set<int> itemsNow, zoomNow;
        // Zero means no item or zoom shot. The set then stays empty, so a single step without an
        // item clears the items for good.
        if (step.item) itemsNow.insert(step.item);
        if (step.zoomShot) zoomNow.insert(step.zoomShot);
        if (!seen) {
            flags = flagsNow, items = itemsNow, zoomShots = zoomNow, seen = true;
            return;
        }
        // Keeps what both sets hold: {1,2,5} and then {2,5,7} leave {2,5}. The result is built
        // apart because the old set is still being read.
        auto keep = [](std::set<int>& a, const std::set<int>& b) {
            std::set<int> both;
            std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::inserter(both, both.begin()));
            a = both;
        };
        keep(flags, flagsNow), keep(items, itemsNow), keep(zoomShots, zoomNow);
    }
};

// The puzzle a zoom shot holds, by kind, or none.
std::string puzzleName(const puzzles::PuzzleSet& set, int zoomShot) {
    for (const auto& p : set.dialLocks)
        if (p.zoomShot == zoomShot) return "dial lock";
    for (const auto& p : set.clickOrders)
        if (p.zoomShot == zoomShot) return "click order";
    for (const auto& p : set.toggles)
        if (p.zoomShot == zoomShot) return "toggle panel";
    for (const auto& p : set.symbolStops)
        if (p.zoomShot == zoomShot) return "symbol stop";
    for (const auto& p : set.swapGrids)
        if (p.zoomShot == zoomShot) return "swap grid";
    return {};
}

}  // namespace

void writeDependencyChart(const LevelAnalysis& analysis, const levels::LevelCatalog& levels, std::ostream& out) {
    std::map<int, Needs> flagNeeds, itemNeeds;
    for (const auto& step : analysis.steps) {
        // A step that gives several results counts towards each of them.
        for (int f : step.flagsSet) flagNeeds[f].add(step);
        for (int i : step.itemsTaken) itemNeeds[i].add(step);
    }
    // Only the nearest flags: one that another needed flag already needs is left out.
    auto direct = [&](const std::set<int>& flags) {
        std::set<int> kept;
        for (int g : flags) {
            bool implied = false;
            for (int h : flags)
                if (h != g && flagNeeds[h].flags.count(g)) implied = true;
            if (!implied) kept.insert(g);
        }
        return kept;
    };
    // Null for a level the catalogue lacks; its zoom shots are then drawn as plain boxes.
    const puzzles::PuzzleSet* set = levels.has(analysis.level) ? &levels.puzzles(analysis.level) : nullptr;
    // Node declarations and edges both take their id from here, since a differing id would make
    // Graphviz draw a second node.
    auto zoomNode = [&](int z) {
        std::string kind = set ? puzzleName(*set, z) : std::string();
        return kind.empty() ? "zoom" + std::to_string(z) : "puzzle" + std::to_string(z);
    };

    out << "digraph level" << analysis.level << " {\n"
        << "  rankdir=LR;\n  node [fontname=\"DejaVu Sans\", fontsize=10];\n";
    // Only zoom shots still common to every way of reaching some result get a node.
    std::set<int> zoomShots;
    for (const auto& [f, needs] : flagNeeds) zoomShots.insert(needs.zoomShots.begin(), needs.zoomShots.end());
    for (const auto& [i, needs] : itemNeeds) zoomShots.insert(needs.zoomShots.begin(), needs.zoomShots.end());
    for (int z : zoomShots) {
        std::string kind = set ? puzzleName(*set, z) : std::string();
        out << "  " << zoomNode(z) << " [shape=" << (kind.empty() ? "box" : "doubleoctagon") << ", label=\""
            << (kind.empty() ? "zoom shot " + std::to_string(z) : kind + " " + std::to_string(z)) << "\"];\n";
    }
    for (const auto& [i, needs] : itemNeeds)
        out << "  item" << i << " [shape=ellipse, style=filled, fillcolor=\"#f3e3b5\", label=\"item " << i << "\"];\n";
    for (const auto& [f, needs] : flagNeeds)
        out << "  flag" << f << " [shape=diamond, label=\"flag " << f << "\"];\n";
    for (const auto& [f, needs] : flagNeeds) {
        for (int g : direct(needs.flags)) out << "  flag" << g << " -> flag" << f << ";\n";
        for (int i : needs.items) out << "  item" << i << " -> flag" << f << ";\n";
        // Dashed edges mark where something happens, solid ones the flags and items it needs.
        for (int z : needs.zoomShots) out << "  " << zoomNode(z) << " -> flag" << f << " [style=dashed];\n";
    }
    for (const auto& [i, needs] : itemNeeds) {
        for (int g : direct(needs.flags)) out << "  flag" << g << " -> item" << i << ";\n";
        for (int z : needs.zoomShots) out << "  " << zoomNode(z) << " -> item" << i << " [style=dashed];\n";
    }
    out << "}\n";
}

}  // namespace app
