/*
 * Plays a scenario script against a headless Session. run() trims each line, splits it into words
 * and hands both forms to execute(), which turns them into input on the session, movement of the
 * stage's clock, or checks that are counted as passed or failed. A failed check lets the run go
 * on, while a script error, thrown from anywhere below run(), stops it with status 2. The
 * constructor starts the first session, and a restart replaces it on the same data directory,
 * network, sound and browser, carrying its log lines over for later queries.
 */
#include "app/scenario_runner.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <map>
#include <ostream>
#include <random>
#include <set>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/stage_picture.h"
#include "app/state_queries.h"

namespace app {
namespace {

// What separates words is what trimming removes, so a line is blank exactly when it has
// no words.
constexpr std::string_view kSpace = " \t\r\n\v\f";

// When the last word runs to the end of the line, end is npos: substr takes all that is left, and
// the next search from npos finds nothing, which ends the loop. A blank line gives no words.
std::vector<std::string> splitWords(const std::string& line) {
    std::vector<std::string> words;
    for (auto at = line.find_first_not_of(kSpace); at != std::string::npos; at = line.find_first_not_of(kSpace, at)) {
        auto end = line.find_first_of(kSpace, at);
        words.push_back(line.substr(at, end - at));
        at = end;
    }
    return words;
}

// Once one character that is not a space is found the search from the back must succeed too, so
// only the first result needs testing.
std::string trim(const std::string& s) {
    auto b = s.find_first_not_of(kSpace);
    if (b == std::string::npos) return {};
    auto e = s.find_last_not_of(kSpace);
    return s.substr(b, e - b + 1);
}

// The whole text must be used up for it to count as a number: "12" and "1e3" do, "12px" does not.
// Infinities and NaN are turned away, so callers compare and convert finite values.
std::optional<double> asNumber(const std::string& s) {
    if (s.empty()) return std::nullopt;
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    if (end != s.c_str() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// A whole number from lo to hi. A number the command cannot hold is a script error, never
// wrapped round into another one.
int parseInt(const std::string& s, const std::string& what, int lo = std::numeric_limits<int>::min(),
             int hi = std::numeric_limits<int>::max()) {
    // The range is tested on the double, before the cast, because converting a double that int
    // cannot hold is undefined. "3.0" and "1e3" pass as 3 and 1000, while "2.5" fails the floor
    // test.
    auto n = asNumber(s);
    if (!n || *n != std::floor(*n) || *n < lo || *n > hi)
        throw std::invalid_argument(what + " must be a whole number from " + std::to_string(lo) + " to " +
                                    std::to_string(hi) + ", not \"" + s + "\"");
    return int(*n);
}

// The clock's time `ms` milliseconds after `now`, refused where the microsecond clock
// would overflow.
std::int64_t timeAfter(std::int64_t now, int ms, const std::string& what) {
    // Widened before multiplying: 3000000 ms is 3000000000 microseconds, more than a 32-bit int
    // holds.
    std::int64_t micros = std::int64_t(ms) * 1000;
    // The room left is found by subtracting, since now + micros is the very sum that could
    // overflow. This relies on now not being negative.
    if (micros > std::numeric_limits<std::int64_t>::max() - now)
        throw std::invalid_argument(what + " " + std::to_string(ms) + " runs past the end of the clock");
    return now + micros;
}

// Queries whose first word is a number: the game is handed it as a plain whole number.
const std::set<std::string> kNumberedQueries{"flag", "taken", "complete", "record"};

// check() refuses any operator not listed here, and compare() leans on that: its last return takes
// whatever it has not tested for as ">=". A new operator needs a place in both.
const std::vector<std::string> kOperators{"==", "!=", "<=", ">=", "<", ">", "contains"};

// An unknown name becomes an invalid_argument, which run() reports with the line's number.
platform::AdMode parseAdMode(const std::string& s) {
    if (auto mode = platform::adModeNamed(s)) return *mode;
    throw std::invalid_argument("ads mode must be unsupported, nofill or fill, not \"" + s + "\"");
}

}  // namespace

ScenarioRunner::ScenarioRunner(const platform::Library& library, RunnerOptions options, std::ostream& out)
    : library_(library), options_(std::move(options)), out_(out) {
    // Without a given data directory the runner makes up a random name under the temporary
    // directory and marks it as its own, which is what lets the destructor delete it.
    if (options_.dataDir) {
        dataDir_ = *options_.dataDir;
    } else {
        std::random_device rd;
        dataDir_ = std::filesystem::temp_directory_path() / ("escape-room-" + std::to_string(rd()) + "-" +
                                                             std::to_string(rd()));
        ownsDataDir_ = true;
    }
    // With an error_code a file system failure does not throw out of the constructor.
    std::error_code ec;
    std::filesystem::create_directories(dataDir_, ec);
    // The network has to exist before startSession(), which hands the session a reference to it.
    network_ = std::make_unique<platform::FixedNetwork>(options_.networkUp);
    startSession();
}

// The session is destroyed before its directory is removed, so none is left working on files that
// vanish. A directory the caller named is kept. The error_code matters here, as an exception
// leaving a destructor would end the program.
ScenarioRunner::~ScenarioRunner() {
    session_.reset();
    if (ownsDataDir_) {
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }
}

// Serves the first start and each restart. The old session's log is copied out before it is
// destroyed, and it is destroyed before the new one is built, so the two do not use the data
// directory at the same time.
void ScenarioRunner::startSession() {
    if (session_) {
        for (const auto& l : session_->log().lines()) earlierLog_.push_back(l);
        // Across restarts too, only the latest lines are kept, as the log itself keeps them.
        if (earlierLog_.size() > platform::DebugLog::kKeptLines)
            earlierLog_.erase(earlierLog_.begin(), earlierLog_.end() - platform::DebugLog::kKeptLines);
        session_.reset();
    }
    // The ads mode is read from options_ at this moment, so a change made by the "ads" command
    // holds for the new session too.
    SessionOptions so{dataDir_, options_.adMode, options_.bare, options_.gameFactory};
    session_ = std::make_unique<Session>(library_, so, sound_, browser_, *network_);
    session_->start();
}

int ScenarioRunner::runFile(const std::filesystem::path& script) {
    // A directory opens like a file and then fails to read: that, like any failed read, is
    // no script, not an empty one.
    std::ifstream in(script);
    std::vector<std::string> lines;
    std::string line;
    while (in && std::getline(in, line)) lines.push_back(line);
    // Reaching the end of a file sets the stream's eof and fail states but not bad, so bad() here
    // means that the reading itself broke.
    if (!in.is_open() || in.bad()) {
        out_ << "error: cannot read script " << script.string() << "\n";
        return 2;
    }
    return run(lines);
}

// Returns 0 when no check failed, 1 when one did, and 2 at the first line that cannot be carried
// out, in which case the totals are not printed.
int ScenarioRunner::run(const std::vector<std::string>& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Blank lines and comments are counted as well, so the number in a message is the one an
        // editor shows.
        lineNumber_ = int(i + 1);
        std::string line = trim(lines[i]);
        if (line.empty() || line[0] == '#') continue;
        try {
            execute(splitWords(line), line);
        } catch (const ScriptError& e) {
            out_ << "error line " << lineNumber_ << ": " << e.message << "\n";
            return 2;
        } catch (const std::invalid_argument& e) {
            out_ << "error line " << lineNumber_ << ": " << e.what() << "\n";
            return 2;
        }
    }
    out_ << passed_ << " passed, " << failed_ << " failed\n";
    return failed_ ? 1 : 0;
}

// A missing clip is a script error if required and null if not. The answer holds for the stage as
// it is now; drag() asks again after each frame instead of keeping the pointer.
platform::Clip* ScenarioRunner::resolve(const std::string& path, bool required) {
    platform::Clip* found = findClip(*session_, path);
    if (!found && required) throw ScriptError{"no clip at \"" + path + "\""};
    return found;
}

platform::Point ScenarioRunner::centreOf(platform::Clip& clip) const { return tapPoint(clip); }

// The runner does not advance the clock between the two, so the press and the release fall at the
// same stage time.
void ScenarioRunner::tapAt(platform::Point p) {
    session_->pointerPress(p);
    session_->pointerRelease(p);
}

// Answers the query at the front of the words and sets used to how many words it took, its name
// included. Words beyond that are left to the caller: after a query of arity 1, used is 2, the
// index where check() expects the operator.
ScenarioRunner::Value ScenarioRunner::query(const std::vector<std::string>& words, std::size_t& used) {
    if (words.empty()) throw ScriptError{"missing query"};
    const std::string& name = words[0];
    std::optional<int> arity = queryArity(name);
    if (!arity) throw ScriptError{"unknown query \"" + name + "\""};
    if (words.size() < std::size_t(1 + *arity)) throw ScriptError{"query \"" + name + "\" needs more words"};
    used = 1 + *arity;
    std::vector<std::string> args(words.begin() + 1, words.begin() + used);
    // Parsing and printing the number again gives it one spelling, so "007" and "7.0" both reach
    // the query as "7".
    if (kNumberedQueries.count(name)) args[0] = std::to_string(parseInt(args[0], name + " number"));
    try {
        return {answerQuery({*session_, earlierLog_, browser_.lastUrl(), sound_.plays()}, name, args)};
    } catch (const QueryError& e) {
        // run() does not catch a QueryError, so it is passed on as the kind of error that is
        // reported with a line number.
        throw ScriptError{e.message};
    }
}

// Two texts that both read as numbers are compared by value, so "10" is above "9" and "1.0" equals
// "1". If either does not, both are compared as text, where "10" comes before "9a". With
// "contains" both are text, and an empty expected value is found in anything.
bool ScenarioRunner::compare(const std::string& found, const std::string& op, const std::string& expected) const {
    if (op == "contains") return found.find(expected) != std::string::npos;
    auto a = asNumber(found), b = asNumber(expected);
    int order;
    if (a && b)
        order = *a < *b ? -1 : (*a > *b ? 1 : 0);
    else
        order = found < expected ? -1 : (found > expected ? 1 : 0);
    if (op == "==") return order == 0;
    if (op == "!=") return order != 0;
    if (op == "<") return order < 0;
    if (op == "<=") return order <= 0;
    if (op == ">") return order > 0;
    return order >= 0;
}

// Carries out "expect QUERY OPERATOR VALUE", or "until" with the same words and perhaps "within
// MS" at the end. A mismatch is counted and reported, not thrown; only a line that makes no sense
// throws.
void ScenarioRunner::check(const std::string& line, bool untilMode) {
    auto words = splitWords(line);
    std::vector<std::string> rest(words.begin() + 1, words.end());
    // Milliseconds of stage time that "until" waits when the line does not say.
    int within = 10000;
    // Only the last two words of an "until" are read this way. In an "expect" the word "within" is
    // part of the expected value.
    if (untilMode && rest.size() >= 2 && rest[rest.size() - 2] == "within") {
        within = parseInt(rest.back(), "within", 0);
        rest.resize(rest.size() - 2);
    }
    std::size_t used = 0;
    std::string found = query(rest, used).text;  // also checks the query before anything runs
    if (rest.size() <= used) throw ScriptError{"missing operator"};
    const std::string& op = rest[used];
    if (std::find(kOperators.begin(), kOperators.end(), op) == kOperators.end())
        throw ScriptError{"unknown operator \"" + op + "\""};
    // The expected value is the rest of the line after the operator.
    std::string expected;
    for (std::size_t i = used + 1; i < rest.size(); ++i) expected += (expected.empty() ? "" : " ") + rest[i];
    if (!untilMode) {
        // Joining the words has squeezed runs of spaces into one, so "expect" cuts its value from
        // the line itself: for "==", 2 + 2 characters skip the operator and the space on each
        // side. An "until" keeps the joined words, since its line may still end in "within MS".
        // With no value after the operator nothing is found here, and the value stays empty.
        std::size_t opAt = line.find(" " + op + " ");
        if (opAt != std::string::npos) expected = trim(line.substr(opAt + op.size() + 2));
    }
    // A pair of quotes is how a script can spell out the empty text.
    if (expected == "\"\"") expected.clear();
    std::string queryText;
    for (std::size_t i = 0; i < used; ++i) queryText += (i ? " " : "") + rest[i];

    bool ok = compare(found, op, expected);
    if (untilMode) {
        std::int64_t deadline = timeAfter(session_->stage().nowMicros(), within, "within");
        // The answer already found counts first, so a condition that holds passes without moving
        // the clock. A pass beyond the deadline is not run: from 0 with passes at 40, 80 and 120
        // ms, "within 100" stops at 80, and the clock stays there rather than at 100.
        while (!ok && !session_->ended() && session_->stage().nextFrameTime() <= deadline) {
            session_->stage().advanceTo(session_->stage().nextFrameTime());
            found = query(rest, used).text;
            ok = compare(found, op, expected);
        }
    }
    if (ok) {
        ++passed_;
        return;
    }
    ++failed_;
    out_ << "FAIL line " << lineNumber_ << ": " << queryText << " is \"" << found << "\", expected " << op << " \""
         << expected << "\"" << (untilMode ? " within " + numberText(within) + " ms" : "") << "\n";
}

// Presses the item's icon, moves to the target and lets frames pass until the clip at
// "level.called" has come to rest, then releases. Both clips are looked up before the press, so a
// wrong path throws without leaving the pointer down.
void ScenarioRunner::drag(int item, const std::string& targetPath) {
    platform::Clip* icon = resolve("level.PAN_MC.CONT_MC.md" + std::to_string(item), true);
    platform::Clip* target = resolve(targetPath, true);
    platform::Point to = centreOf(*target);
    session_->pointerPress(centreOf(*icon));
    session_->pointerMove(to);
    platform::Clip* proxy = resolve("level.called", false);
    auto& stage = session_->stage();
    double lastX = proxy ? proxy->x() : 0, lastY = proxy ? proxy->y() : 0;
    // At most 60 passes, so a clip that keeps moving cannot hold up the script.
    for (int i = 0; i < 60 && !session_->ended(); ++i) {
        stage.advanceTo(stage.nextFrameTime());
        proxy = resolve("level.called", false);
        if (!proxy) break;
        // At rest means that neither axis moved by 0.01 or more since the pass before. A clip that
        // has vanished ends the wait too, and the release below still follows.
        bool still = std::abs(proxy->x() - lastX) < 0.01 && std::abs(proxy->y() - lastY) < 0.01;
        lastX = proxy->x(), lastY = proxy->y();
        if (still) break;
    }
    session_->pointerRelease(to);
}

// A picture that cannot be written is a warning and leaves the run's status alone.
void ScenarioRunner::shot(const std::string& file) {
    if (!writeStagePicture(*session_, file)) out_ << "warning line " << lineNumber_ << ": could not write " << file << "\n";
}

// Collects the answers of the queries that take no argument as one line of JSON. The library's
// plain object type sorts its keys, so the order does not depend on that of the table.
std::string ScenarioRunner::dump() {
    nlohmann::json state;
    for (const auto& [name, arity] : queryArities()) {
        if (arity != 0) continue;
        std::size_t used = 0;
        state[name] = query({name}, used).text;
    }
    return state.dump();
}

void ScenarioRunner::execute(const std::vector<std::string>& w, const std::string& line) {
    const std::string& cmd = w[0];
    auto need = [&](std::size_t n) {
        if (w.size() != n + 1) throw ScriptError{"\"" + cmd + "\" takes " + std::to_string(n) + " argument(s)"};
    };
    // This refers to the present session's stage. The restart branch destroys that session, so the
    // reference must not be used after it.
    auto& stage = session_->stage();
    bool ended = session_->ended();
    // Once the application has ended, input does nothing: not even its path is looked up.
    static const std::vector<std::string> inputCommands{"tap", "tapat", "press", "move", "release", "drag",
                                                        "key", "deactivate", "activate", "network", "ad"};
    // Other commands go on after the end: "wait" and "frames" still have their numbers checked and
    // then leave the clock alone, while queries, "restart" and "shot" work as before.
    if (ended && std::find(inputCommands.begin(), inputCommands.end(), cmd) != inputCommands.end()) return;

    if (cmd == "expect" || cmd == "until") {
        check(line, cmd == "until");
    } else if (cmd == "print") {
        std::vector<std::string> rest(w.begin() + 1, w.end());
        std::size_t used = 0;
        std::string v = query(rest, used).text;
        // query() tolerates extra words because a check needs them, so "print" has to turn them
        // away itself.
        if (used != rest.size()) throw ScriptError{"print takes one query"};
        out_ << v << "\n";
    } else if (cmd == "dump") {
        need(0);
        out_ << dump() << "\n";
    } else if (cmd == "wait") {
        need(1);
        std::int64_t until = timeAfter(stage.nowMicros(), parseInt(w[1], "wait", 0), "wait");
        if (!ended) stage.advanceTo(until);
    } else if (cmd == "frames") {
        need(1);
        int n = parseInt(w[1], "frames", 0);
        if (!ended) stage.runFrames(n);
    } else if (cmd == "tap") {
        if (w.size() != 2) throw ScriptError{"tap takes a path"};
        platform::Clip* c = resolve(w[1], true);
        if (!ended) tapAt(centreOf(*c));
    } else if (cmd == "tapat") {
        need(2);
        if (!ended) tapAt({double(parseInt(w[1], "x")), double(parseInt(w[2], "y"))});
    } else if (cmd == "press" || cmd == "move") {
        platform::Point p;
        if (w.size() == 2)
            p = centreOf(*resolve(w[1], true));
        else if (w.size() == 3)
            p = {double(parseInt(w[1], "x")), double(parseInt(w[2], "y"))};
        else
            throw ScriptError{"\"" + cmd + "\" takes a path or X Y"};
        if (ended) return;
        if (cmd == "press")
            session_->pointerPress(p);
        else
            session_->pointerMove(p);
    } else if (cmd == "release") {
        need(0);
        // The pointer lets go where the stage last had it.
        if (!ended) session_->pointerRelease(stage.pointer());
    } else if (cmd == "drag") {
        need(2);
        int item = parseInt(w[1], "item", 1);
        if (!ended) drag(item, w[2]);
    } else if (cmd == "key") {
        need(1);
        static const std::map<std::string, platform::Key> keys{{"back", platform::Key::Back},
                                                                {"menu", platform::Key::Menu},
                                                                {"search", platform::Key::Search},
                                                                {"other", platform::Key::Other}};
        auto k = keys.find(w[1]);
        if (k == keys.end()) throw ScriptError{"key must be back, menu, search or other"};
        if (!ended) session_->lifecycle().key(k->second);
    } else if (cmd == "deactivate") {
        need(0);
        if (!ended) session_->lifecycle().fire(platform::LifecycleEvent::Deactivate);
    } else if (cmd == "activate") {
        need(0);
        if (!ended) {
            session_->lifecycle().fire(platform::LifecycleEvent::Activate);
            session_->lifecycle().fire(platform::LifecycleEvent::DisplayActivate);
        }
    } else if (cmd == "network") {
        need(1);
        if (w[1] != "up" && w[1] != "down") throw ScriptError{"network takes up or down"};
        if (!ended) stage.invoke([&] { network_->setUp(w[1] == "up"); });
    } else if (cmd == "ads") {
        need(1);
        platform::AdMode mode = parseAdMode(w[1]);
        // Kept in the options even when the application has ended, so that the next restart starts
        // with this mode.
        options_.adMode = mode;
        if (!ended) session_->ads().setMode(mode);
    } else if (cmd == "ad") {
        if (w.size() != 2 || w[1] != "close") throw ScriptError{"expected \"ad close\""};
        if (!ended) session_->ads().closeFullScreen();
    } else if (cmd == "restart") {
        need(0);
        startSession();
    } else if (cmd == "shot") {
        need(1);
        shot(w[1]);
    } else {
        throw ScriptError{"unknown command \"" + cmd + "\""};
    }
}

}  // namespace app
