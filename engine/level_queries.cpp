// The level's state as the scenario runner and the shell's hint ask for it, by the query
// names of the scenario language.
#include <cstdlib>
#include <functional>
#include <map>

#include "engine/level_controller.h"

namespace engine {
namespace {

using Args = std::vector<std::string>;
using Answer = std::optional<std::string>;
using Query = std::function<Answer(const LevelState&, const Args&)>;

// The 1-based entry named by the first argument, or none when there is no such entry.
template <class T>
Answer entry(const std::vector<T>& list, const Args& args, const std::function<std::string(int)>& show) {
    // Text that is not a number becomes 0 and a missing argument becomes -1, so both fall below 1
    // and get no answer.
    int n = args.empty() ? -1 : std::atoi(args[0].c_str());
    // The list's size counts the placeholder at 0, so the last valid number is size - 1: with 45
    // flags the list holds 46 entries, 45 is answered and 46 is not.
    if (n < 1 || n >= int(list.size())) return std::nullopt;
    return show(n);
}

std::string number(int n) { return std::to_string(n); }

const std::map<std::string, Query>& stateQueries() {
    // Built at the first call and kept: the entries hold no state of their own and read the
    // LevelState handed to them.
    static const std::map<std::string, Query> table{
        {"flag", [](const LevelState& s, const Args& a) { return entry(s.flags, a, [&](int n) { return number(s.flags[n]); }); }},
        {"taken", [](const LevelState& s, const Args& a) {
             return entry(s.pickUpMarks, a, [&](int n) { return std::string(s.taken(n) ? "1" : "0"); });
         }},
        {"complete", [](const LevelState& s, const Args& a) {
             return entry(s.completedZoomShots, a, [&](int n) { return number(s.completedZoomShots[n]); });
         }},
        {"held", [](const LevelState& s, const Args&) -> Answer {
             // A held list of 3 and 7 gives "3,7". With nothing held the answer is an empty
             // string, which is still an answer, unlike nullopt.
             std::string out;
             for (std::size_t i = 0; i < s.heldItems.size(); ++i) out += (i ? "," : "") + number(s.heldItems[i]);
             return out;
         }},
        {"score", [](const LevelState& s, const Args&) -> Answer { return number(s.score); }},
        {"time", [](const LevelState& s, const Args&) -> Answer { return number(s.countdown); }},
        {"topcount", [](const LevelState& s, const Args&) -> Answer { return number(s.openZoomShot); }},
        {"viewframe", [](const LevelState& s, const Args&) -> Answer { return number(s.viewFrame); }},
    };
    return table;
}

}  // namespace

std::optional<std::string> LevelController::query(const std::string& name, const std::vector<std::string>& args) const {
    // Kept out of the table because it reads a clip, not LevelState. With no clip found either
    // way, the answer is an empty string.
    if (name == "window") {
        platform::Clip* window = window_.clip();
        if (!window) window = levelClip_.child("IN_WIN_PAN");
        return window ? window->currentLabel() : std::string();
    }
    auto query = stateQueries().find(name);
    if (query == stateQueries().end()) return std::nullopt;
    return query->second(state_, args);
}

ProgressMarks LevelController::progressMarks() const {
    ProgressMarks marks;
    // Starting at 1 skips the placeholder, so the marks carry the numbers of the level's tables,
    // in ascending order.
    for (std::size_t n = 1; n < state_.flags.size(); ++n)
        if (state_.flags[n]) marks.flags.push_back(int(n));
    // An item counts by its first copy; further copies add nothing here.
    for (std::size_t n = 1; n < state_.pickUpMarks.size(); ++n)
        if (state_.taken(int(n))) marks.takenItems.push_back(int(n));
    for (std::size_t n = 1; n < state_.completedZoomShots.size(); ++n)
        if (state_.completedZoomShots[n]) marks.completeZoomShots.push_back(int(n));
    return marks;
}

}  // namespace engine
