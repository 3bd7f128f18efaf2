#pragma once
// Proves a level finishable from every state a player can reach, by playing it: a
// breadth-first search over the level's states, each reached by replaying its shortest
// path of player actions from the level's start through the scenario runner, on the real
// engine and content. Actions are scenario lines, so every path is also a scenario.
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/runtime/library.h"

#include "levels/level_catalog.h"

namespace app {

struct AnalysisOptions {
    double budgetSeconds = 60;  // the search stops there and says the proof is incomplete
};

struct DeadEnd {
    std::string state;               // the state's key, as the analysis reads it
    std::vector<std::string> script;  // a scenario that plays to it from the application's start and checks it got there
};

// One explored action that set flags or took items: what held before it, and what it did.
struct ProgressStep {
    int zoomShot = 0;             // the zoom shot open when it was played; 0: the room view
    int item = 0;                 // the item dropped; 0: none
    std::vector<int> flagsBefore;
    std::vector<int> flagsSet;
    std::vector<int> itemsTaken;
};

struct LevelAnalysis {
    int level = 0;
    int states = 0;                 // reachable states explored
    bool complete = false;          // every reachable state was explored within the budget
    int shortestFinish = -1;        // actions on the shortest path to the final page; -1: none
    std::vector<std::string> finishScript;  // that path as a scenario
    std::vector<DeadEnd> deadEnds;
    std::vector<std::string> prunings;      // how puzzle moves were limited, one line each
    // States that leaving and continuing took elsewhere than another state with the same saved
    // record, each as "state -> state reached": the search took them alike, so no proof.
    std::vector<std::string> leaveMisled;
    std::vector<ProgressStep> steps;        // every explored action that made progress
    std::vector<std::string> stateKeys;     // every state explored, in the order found
    double seconds = 0;
};

// Explores level `level` of `levels`, played on `library`; a level the catalog does not hold
// has no states.
LevelAnalysis analyseLevel(const platform::Library& library, const levels::LevelCatalog& levels, int level,
                           const AnalysisOptions& options = {});

// The one-line verdict and, for dead ends, their scenarios; returns the exit status.
int reportAnalysis(const LevelAnalysis& analysis, std::ostream& out);

}  // namespace app
