/*
 * Plays scenario scripts and recorded sessions against a headless Session. run() refuses a
 * recording that was cut short, then gives each line to execute(), which finds the command in one
 * table, checks its word count and calls its function. Pointer input and frame passes go through
 * small methods that also inform the frame recorder, if there is one, so new commands should use
 * those rather than the session directly. Checks are counted and the run goes on, while a
 * ScriptError or invalid_argument stops it with status 2. The session can be replaced midway by a
 * restart, so commands reach it through session_ each time.
 */
#include "app/script/scenario_runner.h"

#include <algorithm>
#include <charconv>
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

#include "app/script/saved_records.h"
#include "app/tools/session_recorder.h"
#include "app/script/shot_folder.h"
#include "app/script/stage_picture.h"
#include "app/script/state_queries.h"
#include "platform/runtime/file_reading.h"

namespace app {
namespace {

// What separates words is what trimming removes, so a line is blank exactly when it has
// no words.
constexpr std::string_view kSpace = " \t\r\n\v\f";

// Goes from the start of a word to the space after it. A word that ends the line leaves end at
// npos, from which the next search finds nothing, and the loop is over.
std::vector<std::string> splitWords(const std::string& line) {
    std::vector<std::string> words;
    for (auto at = line.find_first_not_of(kSpace); at != std::string::npos; at = line.find_first_not_of(kSpace, at)) {
        auto end = line.find_first_of(kSpace, at);
        words.push_back(line.substr(at, end - at));
        at = end;
    }
    return words;
}

// A text of nothing but spaces is caught by the first search; after that the second has at least
// one character to find.
std::string trim(const std::string& s) {
    auto b = s.find_first_not_of(kSpace);
    if (b == std::string::npos) return {};
    auto e = s.find_last_not_of(kSpace);
    return s.substr(b, e - b + 1);
}

// Used for comparing answers, where any form strtod reads in full will do, "1e3" included. Numbers
// that a command takes go through isPlainNumber() first, which is stricter.
std::optional<double> asNumber(const std::string& s) {
    if (s.empty()) return std::nullopt;
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    if (end != s.c_str() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// How many decimal digits stand at `at`.
std::size_t digitsAt(const std::string& s, std::size_t at) {
    // An index at the end of the text gives 0, which is how isPlainNumber() turns down "1.",
    // asking for digits at index 2.
    std::size_t n = 0;
    while (at + n < s.size() && s[at + n] >= '0' && s[at + n] <= '9') ++n;
    return n;
}

// A number as a script writes one: decimal digits, a minus before them where the number is
// below zero, and for a coordinate a fraction after a point. Nothing else reads as a number
// ("0x10", "+1", "1e3", "1." are not), so a line means what it plainly says.
bool isPlainNumber(const std::string& s, bool fraction) {
    // For "-12.5" with fractions allowed, at starts at 1, two digits take it to 3, and the point
    // with one digit takes it to 5, the length of the text, so it is a number. Anything left over
    // makes the last test fail.
    std::size_t at = !s.empty() && s[0] == '-' ? 1 : 0;
    std::size_t whole = digitsAt(s, at);
    if (whole == 0) return false;
    at += whole;
    if (fraction && at < s.size() && s[at] == '.') {
        std::size_t part = digitsAt(s, at + 1);
        if (part == 0) return false;
        at += 1 + part;
    }
    return at == s.size();
}

// A whole number from lo to hi. A number the command cannot hold is a script error, never
// wrapped round into another one.
int parseInt(const std::string& s, const std::string& what, int lo = std::numeric_limits<int>::min(),
             int hi = std::numeric_limits<int>::max()) {
    // Read into a long long so that the limits can be tested before narrowing: 3000000000 fits
    // here and is refused by hi, while a number too long even for this is refused by from_chars.
    // Since isPlainNumber() has passed the whole text, there is no need to ask where from_chars
    // stopped.
    long long n = 0;
    const bool plain = isPlainNumber(s, false) && std::from_chars(s.data(), s.data() + s.size(), n).ec == std::errc();
    if (!plain || n < lo || n > hi)
        throw std::invalid_argument(what + " must be a whole number from " + std::to_string(lo) + " to " +
                                    std::to_string(hi) + ", not \"" + s + "\"");
    return int(n);
}

// A stage coordinate: any number a whole number would fit in, fractions included (a
// recording made in a scaled window keeps the point the player touched).
double parseCoordinate(const std::string& s, const std::string& what) {
    // Whatever is refused here is refused by parseInt() as well, so calling it serves to throw the
    // usual message. "12.5" is returned as it is; "2147483647.5" is above the limit and, having a
    // fraction, throws there.
    auto n = isPlainNumber(s, true) ? asNumber(s) : std::nullopt;
    if (!n || *n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max()) return parseInt(s, what);
    return *n;
}

// The clock's time `ms` milliseconds after `now`, refused where the microsecond clock
// would overflow.
std::int64_t timeAfter(std::int64_t now, int ms, const std::string& what) {
    // The multiplication is done in 64 bits, as an int of milliseconds times 1000 may not fit in
    // an int.
    std::int64_t micros = std::int64_t(ms) * 1000;
    // Comparing with the room left avoids forming the sum that might overflow; now must not be
    // negative for this to hold.
    if (micros > std::numeric_limits<std::int64_t>::max() - now)
        throw std::invalid_argument(what + " " + std::to_string(ms) + " runs past the end of the clock");
    return now + micros;
}

// The list that check() tests an operator against. compare() has no test for ">=" and treats it as
// what remains, so an operator added here without a case there would act as ">=".
const std::vector<std::string> kOperators{"==", "!=", "<=", ">=", "<", ">", "contains"};

// The line where a recording stops short of its end, or none for a recording written
// whole and for any script that is not a recording. The recorder ends every checkpoint,
// and so every recording, with kCheckpointEnd; one that ends elsewhere was cut off (the
// disk filled, the game crashed) and its last line may be torn, so playing it as far as it
// goes could only pass with checks that never ran.
std::optional<int> cutShortRecordingLine(const std::vector<std::string>& lines) {
    if (lines.empty() || trim(lines.front()) != kRecordingHeader) return std::nullopt;
    std::size_t last = lines.size();
    while (last > 1 && trim(lines[last - 1]).empty()) --last;
    if (trim(lines[last - 1]) == kCheckpointEnd) return std::nullopt;
    return int(last);
}

// Throws the kind of error that run() reports with the line's number, so callers need no check of
// their own.
platform::AdMode parseAdMode(const std::string& s) {
    if (auto mode = platform::adModeNamed(s)) return *mode;
    throw std::invalid_argument("ads mode must be unsupported, nofill or fill, not \"" + s + "\"");
}

}  // namespace

ScenarioRunner::ScenarioRunner(const platform::Library& library, RunnerOptions options, std::ostream& out)
    : library_(library), options_(std::move(options)), out_(out) {
    // A directory named in the options belongs to the caller. Otherwise one with a random name is
    // used, and ownsDataDir_ tells the destructor to delete it.
    if (options_.dataDir) {
        dataDir_ = *options_.dataDir;
    } else {
        std::random_device rd;
        dataDir_ = std::filesystem::temp_directory_path() / ("escape-room-" + std::to_string(rd()) + "-" +
                                                             std::to_string(rd()));
        ownsDataDir_ = true;
    }
    // The error_code keeps a file system failure from throwing out of the constructor.
    std::error_code ec;
    std::filesystem::create_directories(dataDir_, ec);
    // Made before startSession(), which dereferences it, and kept across restarts, so a network
    // set down stays down in the next session.
    network_ = std::make_unique<platform::FixedNetwork>(options_.networkUp);
    startSession();
}

// The session has to go before the files it works on. The removal takes an error_code because a
// destructor must not let an exception out.
ScenarioRunner::~ScenarioRunner() {
    session_.reset();
    if (ownsDataDir_) {
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }
}

// Used by the constructor and by "restart". The order matters: the old log is copied while its
// session still exists, and the old session is destroyed before another opens the same data
// directory.
void ScenarioRunner::startSession() {
    if (session_) {
        for (const auto& l : session_->log().lines()) earlierLog_.push_back(l);
        // Across restarts too, only the latest lines are kept, as the log itself keeps them.
        if (earlierLog_.size() > platform::DebugLog::kKeptLines)
            earlierLog_.erase(earlierLog_.begin(), earlierLog_.end() - platform::DebugLog::kKeptLines);
        session_.reset();
    }
    // Built from options_ as it is now, which includes an ads mode changed by the script.
    SessionOptions so{dataDir_, options_.adMode, options_.bare, options_.gameFactory, options_.levels};
    session_ = std::make_unique<Session>(library_, so, sound_, browser_, *network_);
    session_->start();
    // The recorder is told of each session, the first as well as those after a restart, once it
    // has been started.
    if (options_.frames) options_.frames->sessionStarted();
}

// Returns run()'s status, or 2 with the reason when the file cannot be read, which includes one
// larger than kMaxScriptBytes.
int ScenarioRunner::runFile(const std::filesystem::path& script) {
    std::string problem;
    const std::optional<std::string> text = platform::readRegularFile(script, kMaxScriptBytes, problem);
    if (!text) {
        out_ << "error: cannot read script " << script.string() << ": " << problem << "\n";
        return 2;
    }
    std::vector<std::string> lines;
    std::size_t at = 0;
    // Cuts the text at each line feed. For "a" and "b" with one between them, the loop adds "a"
    // and leaves at on index 2, and the line below adds "b"; a text that ends in a line feed gains
    // no empty line. A carriage return stays on the line until run() trims it.
    for (std::size_t end; (end = text->find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(text->substr(at, end - at));
    if (at < text->size()) lines.push_back(text->substr(at));
    return run(lines);
}

// Returns 0 when no check failed, 1 when one did, and 2 when the script is refused or a line
// cannot be carried out.
int ScenarioRunner::run(const std::vector<std::string>& lines) {
    // Tested before any line is carried out, so a torn recording reports no passed checks.
    if (std::optional<int> cut = cutShortRecordingLine(lines)) {
        out_ << "error line " << *cut << ": the recording stops here, not at the end of a checkpoint (\""
             << kCheckpointEnd << "\"): it was cut short, so it cannot replay what was played. Without its first "
             << "line it plays as an ordinary scenario, as far as it goes.\n";
        return 2;
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Counts from 1 and includes blank lines and comments, to agree with the script as an
        // editor shows it.
        lineNumber_ = int(i + 1);
        std::string line = trim(lines[i]);
        if (line.empty() || line[0] == '#') continue;
        try {
            // The line goes along with its words because check() and "saved" need its spacing,
            // which splitting loses.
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

// With required set, a missing clip throws and the result can be dereferenced at once; without it
// the caller must test for null.
platform::Clip* ScenarioRunner::resolve(const std::string& path, bool required) {
    platform::Clip* found = findClip(*session_, path);
    if (!found && required) throw ScriptError{"no clip at \"" + path + "\""};
    return found;
}

platform::Point ScenarioRunner::centreOf(platform::Clip& clip) const { return tapPoint(clip); }

// No frame passes between the two, so with a recorder no frame is written while the pointer is
// down.
void ScenarioRunner::tapAt(platform::Point p) {
    press(p);
    release(p);
}

// Together with move() and release() this is the way for pointer input to reach the session. The
// recorder hears of it first, before the game can react, and input that went round these methods
// would be missing from its frames.
void ScenarioRunner::press(platform::Point p) {
    if (options_.frames) options_.frames->press(p);
    session_->pointerPress(p);
}

void ScenarioRunner::move(platform::Point p) {
    if (options_.frames) options_.frames->move(p);
    session_->pointerMove(p);
}

void ScenarioRunner::release(platform::Point p) {
    if (options_.frames) options_.frames->release(p);
    session_->pointerRelease(p);
}

// With a recorder, the passes up to the target are taken singly so that each writes its frame, and
// the last call covers the rest. To reach 100 ms with passes at 40, 80 and 120, frames are written
// at 40 and 80 and the clock then goes on to 100.
void ScenarioRunner::advanceTo(std::int64_t micros) {
    auto& stage = session_->stage();
    // In passes or in one step, the clock fires the same timers and passes in the same order.
    if (options_.frames)
        while (stage.nextFrameTime() <= micros) passFrame();
    stage.advanceTo(micros);
}

// Moves the clock to the next frame pass, running what falls due up to it, and then has the result
// written as one frame. A frame that cannot be written ends the script, unlike a lost shot, which
// is a warning.
void ScenarioRunner::passFrame() {
    session_->stage().advanceTo(session_->stage().nextFrameTime());
    if (options_.frames && !options_.frames->writeFrame(*session_))
        throw ScriptError{"cannot write frame " + std::to_string(options_.frames->frames() + 1)};
}

// Reads a query from the front of the words and leaves in used how many it took, counting the
// name. The caller judges the rest: a check looks for its operator at that index, and "print"
// wants nothing there.
ScenarioRunner::Value ScenarioRunner::query(const std::vector<std::string>& words, std::size_t& used) {
    if (words.empty()) throw ScriptError{"missing query"};
    const std::string& name = words[0];
    const Query* spec = queryNamed(name);
    if (!spec) throw ScriptError{"unknown query \"" + name + "\""};
    if (words.size() < std::size_t(1 + spec->arity)) throw ScriptError{"query \"" + name + "\" needs more words"};
    used = 1 + spec->arity;
    std::vector<std::string> args(words.begin() + 1, words.begin() + used);
    // Writing the number out again removes leading zeros, so "007" is asked as "7". A numbered
    // query must have an arity of at least 1, or there would be no first argument.
    if (spec->numbered) args[0] = std::to_string(parseInt(args[0], name + " number"));
    try {
        return {answerQuery({*session_, earlierLog_, browser_.lastUrl(), sound_.plays()}, name, args)};
    } catch (const QueryError& e) {
        // Passed on as a ScriptError, since run() has no handler for a QueryError.
        throw ScriptError{e.message};
    }
}

// The order is by value when both sides are numbers, making "10" greater than "9" and "1.0" equal
// to "1", and by characters otherwise, making "10" less than "9a". An empty expected value is
// contained in any text.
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

// Both kinds of check share this parsing; "until" adds the optional "within MS" at the end and the
// waiting. A line that cannot be understood throws, while a mismatch is only counted and reported.
void ScenarioRunner::check(const std::string& line, bool untilMode) {
    auto words = splitWords(line);
    std::vector<std::string> rest(words.begin() + 1, words.end());
    // The default wait of "until", in milliseconds of the stage's clock and not of real time.
    int within = 10000;
    // The length is tested before the index is formed, as a line with fewer than two words has no
    // second to last. The two words are removed so that they do not become part of the expected
    // value.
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
        // The value of an "expect" is taken from the line to keep spaces that joining the words
        // would merge. For "contains", 8 + 2 characters skip the operator with a space on either
        // side. If tabs surround the operator the search finds nothing and the joined words stand.
        std::size_t opAt = line.find(" " + op + " ");
        if (opAt != std::string::npos) expected = trim(line.substr(opAt + op.size() + 2));
    }
    // Lets a script ask for the empty text, which could not be seen on the line.
    if (expected == "\"\"") expected.clear();
    std::string queryText;
    for (std::size_t i = 0; i < used; ++i) queryText += (i ? " " : "") + rest[i];

    bool ok = compare(found, op, expected);
    if (untilMode) {
        // Counted from the stage's present time; a wait that would pass the end of the clock is a
        // script error.
        std::int64_t deadline = timeAfter(session_->stage().nowMicros(), within, "within");
        // Looks before each pass whether it would still be in time, so the clock does not go
        // beyond the deadline. If the application ends while waiting, the last answer decides.
        while (!ok && !session_->ended() && session_->stage().nextFrameTime() <= deadline) {
            passFrame();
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

// Both clips are found before the press, so a wrong path leaves the pointer untouched. The frames
// between the move and the release give the clip at "level.called" time to reach the pointer, so
// that the release finds it at the target.
void ScenarioRunner::drag(int item, const std::string& targetPath) {
    platform::Clip* icon = resolve("level.PAN_MC.CONT_MC.md" + std::to_string(item), true);
    platform::Clip* target = resolve(targetPath, true);
    platform::Point to = centreOf(*target);
    press(centreOf(*icon));
    move(to);
    platform::Clip* proxy = resolve("level.called", false);
    double lastX = proxy ? proxy->x() : 0, lastY = proxy ? proxy->y() : 0;
    // The limit of 60 passes keeps a clip that does not settle from stopping the script.
    for (int i = 0; i < 60 && !session_->ended(); ++i) {
        passFrame();
        proxy = resolve("level.called", false);
        if (!proxy) break;
        // Compared with the pass before, on both axes. The first comparison is with the place
        // right after the move, so a clip that has not moved by the first pass counts as settled.
        bool still = std::abs(proxy->x() - lastX) < 0.01 && std::abs(proxy->y() - lastY) < 0.01;
        lastX = proxy->x(), lastY = proxy->y();
        if (still) break;
    }
    release(to);
}

// A name that is refused is the script's mistake and throws, before any drawing is done. A missing
// picture or a failed write is a warning, and neither changes the run's status.
void ScenarioRunner::shot(const std::string& name) {
    if (auto refusal = shotNameRefusal(name)) throw ScriptError{*refusal};
    std::optional<std::string> png = stagePicturePng(*session_);
    if (!png) {
        out_ << "warning line " << lineNumber_ << ": no picture of the stage to write as " << name << "\n";
        return;
    }
    ShotWritten written = writeShot(options_.shotsDir, name, *png);
    if (written.outcome == ShotWritten::Outcome::Refused) throw ScriptError{written.message};
    // The disk's trouble is not the script's: the run goes on, as after any picture lost.
    if (written.outcome == ShotWritten::Outcome::Failed)
        out_ << "warning line " << lineNumber_ << ": " << written.message << "\n";
}

// Covers the queries without arguments, so one added to the table appears here by itself. JSON
// objects of this library keep their keys sorted, and the result is a single line.
std::string ScenarioRunner::dump() {
    nlohmann::json state;
    for (const auto& [name, spec] : queries()) {
        if (spec.arity != 0) continue;
        std::size_t used = 0;
        state[name] = query({name}, used).text;
    }
    return state.dump();
}

// One command of the language: how many words follow its name (from, to), whether it is
// input (which does nothing once the application has ended, not even a path lookup), the
// message for a wrong number of words (none: "takes N argument(s)"), and what it does.
struct ScenarioRunner::Command {
    std::string_view name;
    // Both limits are inclusive and leave out the command's own name.
    std::size_t minArgs, maxArgs;
    bool input;
    const char* wrongArgs;
    // A plain function pointer, so an entry cannot capture anything and works on the runner it is
    // given. execute() has checked the word count by then, so w[1] up to w[minArgs] may be used
    // without a test.
    void (*run)(ScenarioRunner& r, const std::vector<std::string>& w, const std::string& line);
};

// The table is built at the first call and shared by all runners, so entries must not keep
// anything that belongs to one of them.
const std::vector<ScenarioRunner::Command>& ScenarioRunner::commands() {
    using Words = const std::vector<std::string>&;
    using Line = const std::string&;
    // For commands whose words are counted further on: a bare "expect", for instance, gets as far
    // as query() and is refused there as a missing query.
    constexpr std::size_t kAny = std::numeric_limits<std::size_t>::max();
    static const std::vector<Command> table{
        {"expect", 0, kAny, false, nullptr, [](ScenarioRunner& r, Words, Line line) { r.check(line, false); }},
        {"until", 0, kAny, false, nullptr, [](ScenarioRunner& r, Words, Line line) { r.check(line, true); }},
        {"print", 0, kAny, false, nullptr, [](ScenarioRunner& r, Words w, Line) {
             std::vector<std::string> rest(w.begin() + 1, w.end());
             std::size_t used = 0;
             std::string v = r.query(rest, used).text;
             if (used != rest.size()) throw ScriptError{"print takes one query"};
             r.out_ << v << "\n";
         }},
        {"dump", 0, 0, false, nullptr, [](ScenarioRunner& r, Words, Line) { r.out_ << r.dump() << "\n"; }},
        {"wait", 1, 1, false, nullptr, [](ScenarioRunner& r, Words w, Line) {
             // Worked out before asking whether the application has ended, so a bad number is an
             // error in either case.
             std::int64_t until = timeAfter(r.session_->stage().nowMicros(), parseInt(w[1], "wait", 0), "wait");
             if (!r.session_->ended()) r.advanceTo(until);
         }},
        {"frames", 1, 1, false, nullptr, [](ScenarioRunner& r, Words w, Line) {
             int n = parseInt(w[1], "frames", 0);
             if (!r.session_->ended())
                 for (int i = 0; i < n; ++i) r.passFrame();
         }},
        {"tap", 1, 1, true, "tap takes a path",
         [](ScenarioRunner& r, Words w, Line) { r.tapAt(r.centreOf(*r.resolve(w[1], true))); }},
        {"tapat", 2, 2, true, nullptr, [](ScenarioRunner& r, Words w, Line) {
             r.tapAt({parseCoordinate(w[1], "x"), parseCoordinate(w[2], "y")});
         }},
        {"press", 1, 2, true, "\"press\" takes a path or X Y",
         [](ScenarioRunner& r, Words w, Line) { r.press(r.pointIn(w)); }},
        {"move", 1, 2, true, "\"move\" takes a path or X Y",
         [](ScenarioRunner& r, Words w, Line) { r.move(r.pointIn(w)); }},
        {"release", 0, 2, true, "\"release\" takes nothing or X Y", [](ScenarioRunner& r, Words w, Line) {
             // The table can state a range but not a gap in it, so the one count between none and
             // two is refused here.
             if (w.size() == 2) throw ScriptError{"\"release\" takes nothing or X Y"};
             r.release(w.size() == 3 ? r.pointIn(w) : r.session_->stage().pointer());
         }},
        {"drag", 2, 2, true, nullptr, [](ScenarioRunner& r, Words w, Line) { r.drag(parseInt(w[1], "item", 1), w[2]); }},
        {"key", 1, 1, true, nullptr, [](ScenarioRunner& r, Words w, Line) {
             static const std::map<std::string, platform::Key> keys{{"back", platform::Key::Back},
                                                                    {"menu", platform::Key::Menu},
                                                                    {"search", platform::Key::Search},
                                                                    {"other", platform::Key::Other}};
             auto k = keys.find(w[1]);
             if (k == keys.end()) throw ScriptError{"key must be back, menu, search or other"};
             r.session_->lifecycle().key(k->second);
         }},
        {"deactivate", 0, 0, true, nullptr,
         [](ScenarioRunner& r, Words, Line) { r.session_->lifecycle().fire(platform::LifecycleEvent::Deactivate); }},
        {"activate", 0, 0, true, nullptr, [](ScenarioRunner& r, Words, Line) {
             r.session_->lifecycle().fire(platform::LifecycleEvent::Activate);
             r.session_->lifecycle().fire(platform::LifecycleEvent::DisplayActivate);
         }},
        {"network", 1, 1, true, nullptr, [](ScenarioRunner& r, Words w, Line) {
             if (w[1] != "up" && w[1] != "down") throw ScriptError{"network takes up or down"};
             r.session_->stage().invoke([&] { r.network_->setUp(w[1] == "up"); });
         }},
        {"ads", 1, 1, false, nullptr, [](ScenarioRunner& r, Words w, Line) {
             platform::AdMode mode = parseAdMode(w[1]);
             // Stored even after the application has ended, since this command is not input: the
             // next restart takes its mode from here.
             r.options_.adMode = mode;
             if (!r.session_->ended()) r.session_->ads().setMode(mode);
         }},
        {"ad", 1, 1, true, "expected \"ad close\"", [](ScenarioRunner& r, Words w, Line) {
             if (w[1] != "close") throw ScriptError{"expected \"ad close\""};
             r.session_->ads().closeFullScreen();
         }},
        {"restart", 0, 0, false, nullptr, [](ScenarioRunner& r, Words, Line) { r.startSession(); }},
        {"saved", 2, kAny, false, "\"saved\" takes a level and its record", [](ScenarioRunner& r, Words w, Line line) {
             // The record is the rest of the line as written: spaces inside its texts are its own.
             const std::size_t levelAt = line.find_first_not_of(kSpace, w[0].size());
             // The line is trimmed, so the command starts at index 0. In "saved 3 {}" the level is
             // found at 6 and the record at 8. Both searches succeed because the table asks for at
             // least two words.
             const std::size_t recordAt = line.find_first_not_of(kSpace, levelAt + w[1].size());
             putSavedRecord(*r.session_, parseInt(w[1], "saved level", 1), line.substr(recordAt));
         }},
        {"shot", 1, 1, false, nullptr, [](ScenarioRunner& r, Words w, Line) { r.shot(w[1]); }},
    };
    return table;
}

// One word after the command is a clip's path, two are coordinates. There must be one or the
// other, which the table ensures for "press" and "move" and the entry itself for "release".
platform::Point ScenarioRunner::pointIn(const std::vector<std::string>& w) {
    if (w.size() == 2) return centreOf(*resolve(w[1], true));
    return {parseCoordinate(w[1], "x"), parseCoordinate(w[2], "y")};
}

// The order of the tests sets what a script may get away with: an unknown command is an error even
// after the application has ended, while input with the wrong number of words is then passed over
// in silence.
void ScenarioRunner::execute(const std::vector<std::string>& w, const std::string& line) {
    const std::string& name = w[0];
    auto command = std::find_if(commands().begin(), commands().end(), [&](const Command& c) { return c.name == name; });
    if (command == commands().end()) throw ScriptError{"unknown command \"" + name + "\""};
    if (command->input && session_->ended()) return;
    const std::size_t args = w.size() - 1;
    // Naming minArgs alone suits the entries without a message of their own, since their limits
    // are equal or, from 0 to kAny, cannot be missed.
    if (args < command->minArgs || args > command->maxArgs)
        throw ScriptError{command->wrongArgs ? command->wrongArgs
                                             : "\"" + name + "\" takes " + std::to_string(command->minArgs) + " argument(s)"};
    command->run(*this, w, line);
}

}  // namespace app
