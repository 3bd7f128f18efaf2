#include "app/tools/level_analysis.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iterator>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <ostream>
#include <regex>
#include <sstream>

#include "app/script/scenario_runner.h"
#include "app/script/state_queries.h"
#include "app/tools/swap_route.h"
#include "levels/level_catalog.h"

namespace app {
namespace {

// How many of the states that share a saved record with another are played leaving and
// continuing, to check that they lead where that one led.
constexpr int kLeaveChecks = 100;

// The room's own controls, shown or not by the view in use.
constexpr const char* kControls[] = {"RightBtn", "LeftBtn", "DownBtn", "CloseBtn"};

// An action is the scenario lines a player's one action is written as.
using Action = std::vector<std::string>;

struct Node {
    std::string key;
    std::vector<Action> untried;                   // actions not yet played from here
    std::vector<std::pair<int, int>> edges;        // (action index into `actions`, node)
    std::vector<Action> actions;                   // every action offered here
    std::pair<int, int> foundFrom{-1, -1};         // (node, action) it was first reached by
    bool finished = false;
};

class NullBuffer : public std::streambuf {
    int overflow(int c) override { return c; }
};

bool isNumbered(const std::string& name, const std::string& prefix) {
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return false;
    for (std::size_t i = prefix.size(); i < name.size(); ++i)
        if (name[i] < '0' || name[i] > '9') return false;
    return true;
}

class Explorer {
public:
    Explorer(const platform::Library& library, const levels::LevelCatalog& levels, int level)
        : library_(library),
          levels_(levels),
          level_(level),
          tables_(levels.tables(level)),
          puzzles_(levels.puzzles(level)),
          quiet_(&nullBuffer_) {}

    ~Explorer() {
        std::error_code ec;
        if (!dataDir_.empty()) std::filesystem::remove_all(dataDir_, ec);
    }

    // A fresh application played to the level's first room view.
    std::unique_ptr<ScenarioRunner> freshRunner() {
        RunnerOptions options;
        options.dataDir = freshDataDir();
        options.levels = &levels_;
        auto runner = std::make_unique<ScenarioRunner>(library_, options, quiet_);
        if (prelude_.empty()) {
            // The level select may ask for an ad before a locked level opens.
            Action start{"wait 6000", "ad close", "wait 2000", "tap play_btn", "tap next_btns",
                         "tap L" + std::to_string(level_), "wait 200"};
            runner->run(start);
            platform::Clip* yes = findClip(runner->session(), "level_ad.levelYes");
            Action unlock;
            if (yes && yes->visibleOnStage())
                unlock = {"tap level_ad.levelYes", "wait 1100", "ad close", "wait 100", "tap L" + std::to_string(level_)};
            Action open{"wait 3000", "tap level.Play_level", "wait 100"};
            runner->run(unlock);
            runner->run(open);
            prelude_ = start;
            prelude_.insert(prelude_.end(), unlock.begin(), unlock.end());
            prelude_.insert(prelude_.end(), open.begin(), open.end());
        } else {
            runner->run(prelude_);
        }
        return runner;
    }

    // Plays one action and waits until the game takes input again.
    void play(ScenarioRunner& runner, const Action& action) {
        runner.run(action);
        runner.run(settleLines(action));
    }

    static Action settleLines(const Action& action) {
        Action settle{"wait 400", "until input == true within 10000"};
        // A pick-up flies into the inventory before it is held.
        if (action.front().find(".obj") != std::string::npos) settle.push_back("wait 600");
        return settle;
    }

    std::string stateKey(ScenarioRunner& runner) {
        Session& s = runner.session();
        platform::Game* game = s.game();
        if (!game || !game->levelClip()) return "no level";
        auto q = [&](const std::string& name, int n) {
            auto v = game->query(name, {std::to_string(n)});
            return v ? *v : std::string("?");
        };
        std::string key = "F";
        for (int n = 1; n <= tables_.flags; ++n) key += q("flag", n);
        key += " T";
        for (int n = 1; n <= tables_.items; ++n) key += q("taken", n);
        key += " C";
        for (int n = 1; n <= tables_.zoomShots; ++n) key += q("complete", n);
        key += " H" + game->query("held", {}).value_or("");
        key += " V" + game->query("viewframe", {}).value_or("");
        key += " Z" + game->query("topcount", {}).value_or("");
        key += " W" + game->query("window", {}).value_or("");
        key += " L" + game->levelClip()->currentLabel() + " A";
        // Which arrows and window controls show is part of the view in use.
        for (const char* control : kControls) {
            platform::Clip* c = findClip(s, std::string("level.") + control);
            key += c && c->visibleOnStage() ? "1" : "0";
        }
        // The open close-up's own state: its looks and its puzzle controls.
        if (platform::Clip* zoom = openZoom(runner)) key += " P" + localState(*zoom, openZoomShot(runner), 0);
        return key;
    }

    bool finished(ScenarioRunner& runner) {
        platform::Game* game = runner.session().game();
        return game && game->levelClip() && game->levelClip()->currentLabel() == "FinalPage";
    }

    std::vector<Action> actionsHere(ScenarioRunner& runner) {
        std::vector<Action> out;
        Session& s = runner.session();
        for (const char* arrow : kControls) {
            platform::Clip* c = findClip(s, std::string("level.") + arrow);
            if (c && c->visibleOnStage()) out.push_back({std::string("tap level.") + arrow});
        }
        platform::Game* game = s.game();
        int top = std::atoi(game->query("topcount", {}).value_or("0").c_str());
        std::string window = game->query("window", {}).value_or("");
        // What is shown: the room view or its open zoom shot, and the inspection window over
        // it (a tap the window covers reaches the window, as the player's would).
        std::string basePath = viewPath(runner);
        if (top > 0) basePath += ".m" + std::to_string(top);
        std::vector<std::string> buttons, targets;
        for (const std::string& path : {basePath, std::string("level.IN_WIN_PAN")})
            if (platform::Clip* base = findClip(s, path); base && base->visibleOnStage())
                collect(*base, path, buttons, targets);
        for (const auto& b : buttons) {
            if (puzzleAllows(s, top, b)) out.push_back(tapAction(s, b));
            if (auto order = orderMove(s, top, b)) out.push_back(*order);
            if (auto stop = stopMove(s, top, b)) out.push_back(*stop);
        }
        if (auto swap = swapMove(s, top, buttons)) out.push_back(*swap);
        std::vector<int> held;
        std::stringstream list(game->query("held", {}).value_or(""));
        for (std::string item; std::getline(list, item, ',');)
            if (!item.empty()) held.push_back(std::atoi(item.c_str()));
        for (int item : held)
            for (const auto& t : targets) out.push_back({"drag " + std::to_string(item) + " " + t});
        // The inspection window opens from the inventory for the items that have one.
        if (window == "empty")
            for (int item : held)
                for (int w = 1; w <= tables_.windows(); ++w)
                    if (tables_.windowItems[w] == item)
                        out.push_back({"press level.PAN_MC.CONT_MC.md" + std::to_string(item), "release"});
        return out;
    }

    // Home, confirmed, and the saved game continued from the level select: how a player
    // leaves the level and comes back to it.
    Action leaveAndContinue() const {
        return {"tap level.HOME_BTN", "tap level.HomeMc.hmeYesBtn", "wait 200", "tap L" + std::to_string(level_),
                "until input == true within 5000", "tap level.LOADBTN"};
    }
    bool canLeave(ScenarioRunner& runner) {
        platform::Clip* home = findClip(runner.session(), "level.HOME_BTN");
        return home && home->visibleOnStage();
    }
    // The part of a state's key that the saved record holds (its tables, the view, the open
    // zoom shot, the arrows): all that leaving and continuing keeps. The inspection window
    // and the close-up's own state are set up afresh.
    static std::string recordPart(const std::string& key) {
        auto window = key.find(" W"), label = key.find(" L"), local = key.find(" P");
        return key.substr(0, window) + key.substr(label, local == std::string::npos ? local : local - label);
    }

    const std::vector<std::string>& prelude() const { return prelude_; }
    std::vector<std::string> prunings() const {
        std::vector<std::string> out;
        if (!puzzles_.dialLocks.empty())
            out.push_back(
                "dial locks: dials set in order, each stepped only up to its code, only while the lock can open");
        if (!puzzles_.toggles.empty())
            out.push_back("toggle panels: tiles set in order, each tapped only while off its solution, only while the panel can open");
        if (!puzzles_.clickOrders.empty())
            out.push_back("click orders: the whole order as one move, only while the order can open");
        if (!puzzles_.swapGrids.empty())
            out.push_back("swap grids: a pick and its neighbour as one move, only the first swap of a shortest route "
                          "to the goal by the grid's goal and neighbour tables");
        if (!puzzles_.symbolStops.empty())
            out.push_back("symbol stops: each button tapped only as its symbol enters its window, the first before the second");
        out.push_back("leave and continue: played from one state of each saved record, the others with that record "
                      "taken to lead where it led, checked on " + std::to_string(kLeaveChecks) + " of them at most");
        return out;
    }

private:
    // A tap where a finger on the clip lands: at its centre, or, where something else or
    // nothing takes a tap there, at the first point of a grid over it that reaches it.
    static Action tapAction(Session& s, const std::string& path) {
        platform::Clip* clip = findClip(s, path);
        auto reaches = [&](platform::Point p) {
            for (platform::Clip* c = s.stage().eventTarget(p); c; c = c->parent())
                if (c == clip) return true;
            return false;
        };
        if (!clip || reaches(tapPoint(*clip))) return {"tap " + path};
        platform::Rect b = clip->stageBounds().intersected({0, 0, platform::Stage::kWidth, platform::Stage::kHeight});
        constexpr int kSteps = 8;
        for (int i = 1; i < kSteps; ++i)
            for (int j = 1; j < kSteps; ++j) {
                platform::Point p{std::round(b.x + b.w * i / kSteps), std::round(b.y + b.h * j / kSteps)};
                if (reaches(p)) return {"tapat " + std::to_string(int(p.x)) + " " + std::to_string(int(p.y))};
            }
        return {"tap " + path};
    }

    // Every replay starts from no saved games. The saves are real record writes, each synced
    // to its disk: in memory, where the system has a memory file system, they cost nothing
    // of the replays' time.
    std::filesystem::path freshDataDir() {
        std::error_code ec;
        if (dataDir_.empty()) {
            std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                             ? std::filesystem::path("/dev/shm")
                                             : std::filesystem::temp_directory_path(ec);
            std::random_device rd;
            dataDir_ = base / ("escape-room-analysis-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        }
        std::filesystem::remove_all(dataDir_ / "saves", ec);
        return dataDir_ / "saves";
    }

    std::string viewPath(ScenarioRunner& runner) {
        int frame = std::atoi(runner.session().game()->query("viewframe", {}).value_or("2").c_str());
        return "level.Clip" + std::to_string(frame - 1);
    }

    platform::Clip* openZoom(ScenarioRunner& runner) {
        int top = std::atoi(runner.session().game()->query("topcount", {}).value_or("0").c_str());
        if (top <= 0) return nullptr;
        return findClip(runner.session(), viewPath(runner) + ".m" + std::to_string(top));
    }

    // A swap grid's tiles show its arrangement by their frames; a symbol stop's symbols run
    // by themselves, so only whether each has been stopped, and where, is its state.
    std::string localState(const platform::Clip& clip, int zoomShot, int depth) const {
        const puzzles::SwapGrid* grid = swapGridAt(zoomShot);
        const puzzles::SymbolStop* stop = symbolStopAt(zoomShot);
        std::string out;
        for (const auto& child : clip.children()) {
            const std::string& name = child->name();
            if (isNumbered(name, "c") || (grid && depth == 1 && isNumbered(name, "m")))
                out += name + "=" + std::to_string(child->currentFrame()) + (child->glow() ? "*" : "") + ",";
            else if (stop && depth == 1 && (name == stop->firstSymbol || name == stop->secondSymbol))
                out += name + (child->isPlaying() ? "~" : "=" + std::to_string(child->currentFrame())) + ",";
            else if (depth < 2 && child->numChildren() > 0)
                out += name + ":" + child->currentLabel() + (child->visible() ? "" : "-") + "{" +
                       localState(*child, zoomShot, depth + 1) + "}";
        }
        return out;
    }

    const puzzles::SwapGrid* swapGridAt(int zoomShot) const {
        for (const auto& g : puzzles_.swapGrids)
            if (g.zoomShot == zoomShot) return &g;
        return nullptr;
    }
    const puzzles::SymbolStop* symbolStopAt(int zoomShot) const {
        for (const auto& s : puzzles_.symbolStops)
            if (s.zoomShot == zoomShot) return &s;
        return nullptr;
    }

    int openZoomShot(ScenarioRunner& runner) {
        return std::atoi(runner.session().game()->query("topcount", {}).value_or("0").c_str());
    }

    // A swap grid's next swap on the shortest route to its goal, as the two taps a player
    // makes, offered once for the whole grid.
    std::optional<Action> swapMove(Session& s, int zoomShot, const std::vector<std::string>& buttons) {
        const puzzles::SwapGrid* grid = swapGridAt(zoomShot);
        if (!grid) return std::nullopt;
        std::string tilesAt;
        for (const auto& b : buttons) {
            auto dot = b.rfind('.');
            if (isNumbered(b.substr(dot + 1), "m")) {
                tilesAt = b.substr(0, dot);
                break;
            }
        }
        if (tilesAt.empty()) return std::nullopt;
        std::vector<int> frames;
        for (int n = 1; n <= grid->tiles(); ++n) frames.push_back(frameOf(s, tilesAt + ".m" + std::to_string(n)));
        // Every arrangement on a route found keeps the rest of it: one search serves the grid.
        auto known = nextSwap_.find({zoomShot, frames});
        if (known == nextSwap_.end()) {
            std::vector<int> at = frames;
            for (auto [first, second] : shortestSwapRoute(*grid, frames)) {
                nextSwap_[{zoomShot, at}] = {first, second};
                std::swap(at[first - 1], at[second - 1]);
            }
            nextSwap_[{zoomShot, at}] = {0, 0};
            known = nextSwap_.find({zoomShot, frames});
        }
        auto [first, second] = known->second;
        if (first == 0) return std::nullopt;
        return Action{"tap " + tilesAt + ".m" + std::to_string(first), "tap " + tilesAt + ".m" + std::to_string(second)};
    }

    // A symbol stop's button tapped as its symbol passes through the target window: the
    // first while it runs, then the second.
    std::optional<Action> stopMove(Session& s, int zoomShot, const std::string& button) {
        const puzzles::SymbolStop* stop = symbolStopAt(zoomShot);
        if (!stop) return std::nullopt;
        auto dot = button.rfind('.');
        std::string name = button.substr(dot + 1), closeUp = button.substr(0, dot);
        platform::Clip* first = findClip(s, closeUp + "." + stop->firstSymbol);
        if (!first || (name != "c1" && name != "c2")) return std::nullopt;
        bool firstStopped = !first->isPlaying();
        if ((name == "c1") == firstStopped) return std::nullopt;
        const std::string& symbol = name == "c1" ? stop->firstSymbol : stop->secondSymbol;
        return Action{"until label " + closeUp + "." + symbol + " == " + stop->windowFrom + " within 10000",
                      "tap " + button};
    }

    // The clips a tap reaches on what is shown, and the drop targets on it.
    static void collect(const platform::Clip& clip, const std::string& path, std::vector<std::string>& buttons,
                        std::vector<std::string>& targets) {
        for (const auto& child : clip.children()) {
            if (!child->visibleOnStage()) continue;
            std::string childPath = path + "." + child->name();
            if (child->name() == "hitMc") targets.push_back(childPath);
            else if (child->buttonMode()) buttons.push_back(childPath);
            collect(*child, childPath, buttons, targets);
        }
    }

    int frameOf(Session& s, const std::string& path) {
        platform::Clip* c = findClip(s, path);
        return c ? c->currentFrame() : 0;
    }

    // A click order's whole order as one move, offered at its first button.
    std::optional<Action> orderMove(Session& s, int zoomShot, const std::string& button) {
        auto dot = button.rfind('.');
        std::string name = button.substr(dot + 1), parent = button.substr(0, dot);
        if (zoomShot <= 0 || name != "c1") return std::nullopt;
        for (const auto& o : puzzles_.clickOrders) {
            if (o.zoomShot != zoomShot) continue;
            auto flagSet = [&](int n) { return n <= 0 || s.game()->query("flag", {std::to_string(n)}) == "1"; };
            if ((o.solvedFlag > 0 && flagSet(o.solvedFlag)) || !flagSet(o.precondition)) return std::nullopt;
            Action move;
            for (std::size_t i = 0; i < o.order.size(); ++i) {
                if (i) move.insert(move.end(), {"wait 400", "until input == true within 10000"});
                move.push_back("tap " + parent + ".c" + std::to_string(o.order[i]));
            }
            return move;
        }
        return std::nullopt;
    }

    // Puzzle controls are explored only toward their solution, as the puzzle tables give it.
    bool puzzleAllows(Session& s, int zoomShot, const std::string& button) {
        auto dot = button.rfind('.');
        std::string name = button.substr(dot + 1), parent = button.substr(0, dot);
        // A grid's pick and a stop's timing are no state of their own: both are played as
        // whole moves (swapMove, stopMove).
        if (swapGridAt(zoomShot) && isNumbered(name, "m")) return false;
        if (symbolStopAt(zoomShot) && (name == "c1" || name == "c2")) return false;
        if (zoomShot <= 0 || !isNumbered(name, "c")) return true;
        int k = std::atoi(name.c_str() + 1);
        auto inOrder = [&](const std::vector<int>& solution) {
            if (k < 1 || k > int(solution.size())) return true;
            for (int j = 1; j < k; ++j)
                if (frameOf(s, parent + ".c" + std::to_string(j)) != solution[j - 1]) return false;
            return frameOf(s, button) != solution[k - 1];
        };
        // A puzzle whose preconditions do not hold, or that is solved, keeps nothing of its moves.
        auto flagSet = [&](int n) { return n <= 0 || s.game()->query("flag", {std::to_string(n)}) == "1"; };
        for (const auto& d : puzzles_.dialLocks) {
            if (d.zoomShot != zoomShot) continue;
            if (flagSet(d.solvedFlag) && d.solvedFlag > 0) return false;
            for (int f : d.preconditions)
                if (!flagSet(f)) return false;
            return inOrder(d.solution);
        }
        for (const auto& t : puzzles_.toggles) {
            if (t.zoomShot != zoomShot) continue;
            if ((t.solvedFlag > 0 && flagSet(t.solvedFlag)) || !flagSet(t.precondition)) return false;
            return inOrder(t.solution);
        }
        for (const auto& o : puzzles_.clickOrders) {
            if (o.zoomShot != zoomShot) continue;
            // Its progress shows on no clip the player sees, so a tap outside the order would
            // leave states alike that are not: the order is played as one move, and only so.
            return false;
        }
        return true;
    }

    const platform::Library& library_;
    const levels::LevelCatalog& levels_;
    int level_;
    const engine::LevelDefinition& tables_;
    const puzzles::PuzzleSet& puzzles_;
    NullBuffer nullBuffer_;
    std::ostream quiet_;
    std::vector<std::string> prelude_;
    std::filesystem::path dataDir_;
    std::map<std::pair<int, std::vector<int>>, std::pair<int, int>> nextSwap_;  // (grid, tiles): swap; 0: none
};

// The shortest walk over known edges from `from` to a state with untried actions, as
// (node, action index) steps; empty when there is none.
std::vector<std::pair<int, int>> routeToUntried(const std::vector<Node>& nodes, int from) {
    std::vector<std::pair<int, int>> back(nodes.size(), {-2, -1});
    std::deque<int> queue{from};
    back[from] = {-1, -1};
    while (!queue.empty()) {
        int at = queue.front();
        queue.pop_front();
        if (!nodes[at].untried.empty()) {
            std::vector<std::pair<int, int>> route;
            for (int n = at; back[n].first >= 0; n = back[n].first) route.push_back({back[n].first, back[n].second});
            return {route.rbegin(), route.rend()};
        }
        for (auto [action, to] : nodes[at].edges)
            if (back[to].first == -2) {
                back[to] = {at, action};
                queue.push_back(to);
            }
    }
    return {};
}

// The numbers whose marks a key's field ("F0101...") shows set.
std::vector<int> marksIn(const std::string& key, char field) {
    std::vector<int> out;
    auto at = key.find(std::string(" ") + field);
    std::size_t from = key.rfind(field, 0) == 0 ? 1 : (at == std::string::npos ? key.size() : at + 2);
    for (std::size_t i = from; i < key.size() && key[i] != ' '; ++i)
        if (key[i] == '1') out.push_back(int(i - from + 1));
    return out;
}

int numberIn(const std::string& key, const std::string& field) {
    auto at = key.find(" " + field);
    return at == std::string::npos ? 0 : std::atoi(key.c_str() + at + 1 + field.size());
}

std::optional<ProgressStep> progressStep(const std::string& from, const std::string& to, const Action& action) {
    ProgressStep step;
    step.zoomShot = numberIn(from, "Z");
    step.flagsBefore = marksIn(from, 'F');
    auto flagsAfter = marksIn(to, 'F');
    std::set_difference(flagsAfter.begin(), flagsAfter.end(), step.flagsBefore.begin(), step.flagsBefore.end(),
                        std::back_inserter(step.flagsSet));
    auto takenBefore = marksIn(from, 'T'), takenAfter = marksIn(to, 'T');
    std::set_difference(takenAfter.begin(), takenAfter.end(), takenBefore.begin(), takenBefore.end(),
                        std::back_inserter(step.itemsTaken));
    if (step.flagsSet.empty() && step.itemsTaken.empty()) return std::nullopt;
    if (action.front().rfind("drag ", 0) == 0) step.item = std::atoi(action.front().c_str() + 5);
    return step;
}

// The field of a key that follows " <name>", up to the next space.
std::string fieldIn(const std::string& key, const std::string& name) {
    auto at = key.find(" " + name);
    if (at == std::string::npos) return "";
    at += 1 + name.size();
    return key.substr(at, key.find(' ', at) - at);
}

// Checks that a scenario reached the state a key names: its view, open zoom shot, window,
// held list and level label, and every flag, pick-up and completion mark it has set.
std::vector<std::string> stateChecks(const std::string& key) {
    std::vector<std::string> out;
    auto quoted = [](const std::string& v) { return v.empty() ? std::string("\"\"") : v; };
    for (auto [field, query] : {std::pair{"L", "label level"}, {"V", "viewframe"}, {"Z", "topcount"}, {"W", "window"},
                                {"H", "held"}})
        out.push_back(std::string("expect ") + query + " == " + quoted(fieldIn(key, field)));
    for (auto [field, query] : {std::pair{'F', "flag"}, {'T', "taken"}, {'C', "complete"}})
        for (int n : marksIn(key, field)) out.push_back(std::string("expect ") + query + " " + std::to_string(n) + " == 1");
    return out;
}

// Shortest paths over the explored graph, from the start: (previous node, action) per node.
std::vector<std::pair<int, int>> shortestPaths(const std::vector<Node>& nodes) {
    std::vector<std::pair<int, int>> from(nodes.size(), {-2, -1});
    std::deque<int> queue{0};
    from[0] = {-1, -1};
    while (!queue.empty()) {
        int at = queue.front();
        queue.pop_front();
        for (auto [action, to] : nodes[at].edges)
            if (from[to].first == -2) {
                from[to] = {at, action};
                queue.push_back(to);
            }
    }
    return from;
}

std::vector<std::string> scriptTo(const std::vector<Node>& nodes, const std::vector<std::pair<int, int>>& from,
                                  int node, const std::vector<std::string>& prelude, int& actions) {
    std::vector<Action> steps;
    for (int at = node; from[at].first >= 0; at = from[at].first) steps.push_back(nodes[from[at].first].actions[from[at].second]);
    actions = int(steps.size());
    std::vector<std::string> script = prelude;
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
        script.insert(script.end(), it->begin(), it->end());
        auto settle = Explorer::settleLines(*it);
        script.insert(script.end(), settle.begin(), settle.end());
    }
    return script;
}

}  // namespace

LevelAnalysis analyseLevel(const platform::Library& library, const levels::LevelCatalog& levels, int level,
                           const AnalysisOptions& options) {
    using Clock = std::chrono::steady_clock;
    auto started = Clock::now();
    LevelAnalysis result;
    result.level = level;
    if (!levels.has(level)) return result;
    Explorer explorer(library, levels, level);
    result.prunings = explorer.prunings();

    std::vector<Node> nodes;
    std::map<std::string, int> index;
    const Action leave = explorer.leaveAndContinue();
    std::map<std::string, int> leftFrom;  // a record and view: the state leaving was played from
    std::vector<int> leaveAlike;          // the other states that could leave
    auto visit = [&](ScenarioRunner& runner) {
        std::string key = explorer.stateKey(runner);
        auto found = index.find(key);
        if (found != index.end()) return found->second;
        Node node;
        node.key = key;
        node.finished = explorer.finished(runner);
        if (!node.finished) node.actions = explorer.actionsHere(runner);
        // Tried last of its state's actions: the replays that follow start nearer the start.
        if (!node.finished && explorer.canLeave(runner)) {
            if (leftFrom.emplace(Explorer::recordPart(key), int(nodes.size())).second)
                node.actions.insert(node.actions.begin(), leave);
            else
                leaveAlike.push_back(int(nodes.size()));
        }
        node.untried = node.actions;
        nodes.push_back(std::move(node));
        index[key] = int(nodes.size()) - 1;
        return int(nodes.size()) - 1;
    };

    // Each replay reaches a state with untried actions by its shortest known path, then
    // plays on from there as long as known edges lead to actions left to try.
    visit(*explorer.freshRunner());
    bool outOfTime = false;
    // States only lose untried actions, so the first open one never lies before the last.
    std::size_t firstOpen = 0;
    // Shortest paths are worked out again only as the graph grows by a quarter; states found
    // since are reached by the way they were found, from one the paths cover.
    std::vector<std::pair<int, int>> from;
    auto pathStep = [&](int n) { return n < int(from.size()) ? from[n] : nodes[n].foundFrom; };
    for (;;) {
        while (firstOpen < nodes.size() && nodes[firstOpen].untried.empty()) ++firstOpen;
        if (firstOpen == nodes.size()) break;
        int open = int(firstOpen);
        if (std::chrono::duration<double>(Clock::now() - started).count() > options.budgetSeconds) {
            outOfTime = true;
            break;
        }
        auto runner = explorer.freshRunner();
        if (nodes.size() > from.size() + from.size() / 4) from = shortestPaths(nodes);
        std::vector<std::pair<int, int>> steps;
        for (int n = open; pathStep(n).first >= 0; n = pathStep(n).first) steps.push_back(pathStep(n));
        for (auto it = steps.rbegin(); it != steps.rend(); ++it) explorer.play(*runner, nodes[it->first].actions[it->second]);
        int at = open;
        for (;;) {
            // Stuck where everything was tried: walk the known edges to the nearest state
            // with actions left, cheaper than a replay from the start, while the game agrees.
            if (nodes[at].untried.empty()) {
                auto route = routeToUntried(nodes, at);
                if (route.empty()) break;
                bool agreed = true;
                for (auto [node, action] : route) {
                    explorer.play(*runner, nodes[node].actions[action]);
                    int expected = -1;
                    for (auto [a, to] : nodes[node].edges)
                        if (a == action) expected = to;
                    if (explorer.stateKey(*runner) != nodes[expected].key) {
                        agreed = false;
                        break;
                    }
                    at = expected;
                }
                if (!agreed || std::chrono::duration<double>(Clock::now() - started).count() > options.budgetSeconds)
                    break;
                continue;
            }
            Action action = nodes[at].untried.back();
            nodes[at].untried.pop_back();
            int actionIndex = int(std::find(nodes[at].actions.begin(), nodes[at].actions.end(), action) -
                                  nodes[at].actions.begin());
            explorer.play(*runner, action);
            std::size_t known = nodes.size();
            int to = visit(*runner);
            if (nodes.size() > known) nodes[to].foundFrom = {at, actionIndex};
            nodes[at].edges.push_back({actionIndex, to});
            at = to;
        }
    }

    // Leaving keeps only the record and the view: every state that shares them goes where
    // the one played went.
    for (int n : leaveAlike) {
        int from = leftFrom[Explorer::recordPart(nodes[n].key)];
        for (auto [action, to] : nodes[from].edges)
            if (nodes[from].actions[action] == leave) {
                nodes[n].actions.push_back(leave);
                nodes[n].edges.push_back({int(nodes[n].actions.size()) - 1, to});
                break;
            }
    }

    // A sample of them, spread over the search, played to check it.
    auto paths = shortestPaths(nodes);
    int stride = std::max<int>(1, int(leaveAlike.size()) / kLeaveChecks);
    for (std::size_t i = 0; i < leaveAlike.size() && !outOfTime; i += stride) {
        const Node& node = nodes[leaveAlike[i]];
        if (node.edges.empty() || node.actions[node.edges.back().first] != leave) continue;
        auto runner = explorer.freshRunner();
        std::vector<std::pair<int, int>> steps;
        for (int n = leaveAlike[i]; paths[n].first >= 0; n = paths[n].first) steps.push_back(paths[n]);
        for (auto it = steps.rbegin(); it != steps.rend(); ++it) explorer.play(*runner, nodes[it->first].actions[it->second]);
        explorer.play(*runner, leave);
        std::string reached = explorer.stateKey(*runner);
        if (reached != nodes[node.edges.back().second].key) result.leaveMisled.push_back(node.key + " -> " + reached);
    }

    result.states = int(nodes.size());
    for (const Node& node : nodes) result.stateKeys.push_back(node.key);
    for (const Node& node : nodes)
        for (auto [action, to] : node.edges)
            if (auto step = progressStep(node.key, nodes[to].key, node.actions[action])) result.steps.push_back(*step);
    result.complete = !outOfTime;
    from = shortestPaths(nodes);
    // Which states reach a finish: backwards from the finished ones.
    std::vector<std::vector<int>> into(nodes.size());
    for (std::size_t n = 0; n < nodes.size(); ++n)
        for (auto [action, to] : nodes[n].edges) into[to].push_back(int(n));
    std::vector<bool> canFinish(nodes.size(), false);
    std::deque<int> queue;
    int best = -1, bestLength = -1;
    for (std::size_t n = 0; n < nodes.size(); ++n)
        if (nodes[n].finished) {
            canFinish[n] = true;
            queue.push_back(int(n));
            int length = 0;
            scriptTo(nodes, from, int(n), {}, length);
            if (best < 0 || length < bestLength) best = int(n), bestLength = length;
        }
    while (!queue.empty()) {
        int at = queue.front();
        queue.pop_front();
        for (int back : into[at])
            if (!canFinish[back]) canFinish[back] = true, queue.push_back(back);
    }
    if (best >= 0) {
        result.finishScript = scriptTo(nodes, from, best, explorer.prelude(), result.shortestFinish);
        result.finishScript.push_back("until label level == FinalPage within 10000");
        result.finishScript.push_back("expect label level == FinalPage");
    }
    if (result.complete)
        for (std::size_t n = 0; n < nodes.size(); ++n)
            if (!canFinish[n]) {
                int length = 0;
                DeadEnd dead{nodes[n].key, scriptTo(nodes, from, int(n), explorer.prelude(), length)};
                auto checks = stateChecks(dead.state);
                dead.script.insert(dead.script.end(), checks.begin(), checks.end());
                result.deadEnds.push_back(std::move(dead));
            }
    result.seconds = std::chrono::duration<double>(Clock::now() - started).count();
    return result;
}

int reportAnalysis(const LevelAnalysis& a, std::ostream& out) {
    for (const auto& p : a.prunings) out << "pruned: " << p << "\n";
    if (a.states == 0) {
        out << "level " << a.level << ": no such level\n";
        return 1;
    }
    if (!a.leaveMisled.empty()) {
        out << "level " << a.level << ": not proved: leaving and continuing from " << a.leaveMisled.size()
            << " checked states led elsewhere than from another with the same saved record\n";
        for (const auto& m : a.leaveMisled) out << "# " << m << "\n";
        return 1;
    }
    if (!a.complete) {
        out << "level " << a.level << ": not proved: the search stopped after " << a.states << " states in "
            << int(a.seconds) << " s\n";
        return 1;
    }
    if (a.deadEnds.empty() && a.shortestFinish >= 0) {
        out << "level " << a.level << ": finishable from all " << a.states << " reachable states; shortest finish "
            << a.shortestFinish << " actions; 0 dead ends\n";
        return 0;
    }
    out << "level " << a.level << ": " << a.deadEnds.size() << " dead ends among " << a.states
        << " reachable states"
        << (a.shortestFinish < 0 ? "; no finish reachable"
                                 : "; shortest finish " + std::to_string(a.shortestFinish) + " actions")
        << "\n";
    for (const auto& d : a.deadEnds) {
        out << "# dead end: " << d.state << "\n";
        for (const auto& line : d.script) out << line << "\n";
    }
    return 1;
}

}  // namespace app
