/*
 * Answers questions about a running session as text. answerQueryLine splits a line into words,
 * checks the name and the word count against the table in queries(), and passes the rest to
 * answerQuery. That calls the table entry's own function if it has one, and otherwise asks the
 * session's game. Malformed lines and missing clips throw QueryError, while a state nobody can
 * answer for gives a bracketed text instead.
 */
#include "app/script/state_queries.h"

#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <sstream>

#include "levels/level_catalog.h"

namespace app {
namespace {

std::string boolText(bool b) { return b ? "true" : "false"; }

// A record's value as every value is shown: lists joined by commas.
std::string recordText(const platform::RecordValue& v) {
    // What is not a bool, text or number is read as a list. Nested lists come out flat: 1 and (2,
    // 3) give "1,2,3", and an empty list gives an empty text.
    if (v.isBool()) return boolText(v.asBool());
    if (v.isText()) return v.asText();
    if (v.isNumber()) return numberText(v.asNumber());
    std::string out;
    const auto& list = v.asList();
    for (std::size_t i = 0; i < list.size(); ++i) out += (i ? "," : "") + recordText(list[i]);
    return out;
}

platform::Clip& requiredClip(Session& session, const std::string& path) {
    platform::Clip* clip = findClip(session, path);
    if (!clip) throw QueryError{"no clip at \"" + path + "\""};
    return *clip;
}

}  // namespace

std::string numberText(double v) {
    // Values within a billionth of a whole number print as that number, so 2.9999999999 gives "3"
    // and rounding noise doesn't upset a text comparison. Others keep ten significant digits: 0.1
    // + 0.2 gives "0.3".
    if (std::abs(v - std::round(v)) < 1e-9) return std::to_string(std::llround(v));
    std::ostringstream o;
    o << std::setprecision(10) << v;
    return o.str();
}

platform::Clip* findClip(Session& session, const std::string& path) {
    // "level" alone is the game's level clip, and "level.door" looks up "door" inside it, the 6
    // skipping "level" and its dot. A name such as "levels" doesn't match and is looked up from
    // the root. Without a game or a level clip the result is null.
    if (path == "level" || path.rfind("level.", 0) == 0) {
        platform::Clip* level = session.game() ? session.game()->levelClip() : nullptr;
        return level && path.size() > 5 ? level->find(path.substr(6)) : level;
    }
    platform::Clip* root = session.stage().root();
    return root ? root->find(path) : nullptr;
}

platform::Point tapPoint(const platform::Clip& clip) {
    platform::Rect b = clip.stageBounds();
    // A clip partly off the stage is tapped at the centre of its visible part: one spanning x from
    // -20 to 80 gives 40, not 30. One wholly outside keeps its own centre, which lies off the
    // stage.
    platform::Rect onScreen = b.intersected({0, 0, platform::Stage::kWidth, platform::Stage::kHeight});
    if (!onScreen.empty()) b = onScreen;
    return {b.x + b.w / 2, b.y + b.h / 2};
}

const std::map<std::string, Query>& queries() {
    using Args = const std::vector<std::string>&;
    using Context = const QueryContext&;
    // Built once, on the first call, and never changed, so the pointers queryNamed returns stay
    // valid. Each entry starts with the number of words it takes. The functions index their
    // arguments without checking, so that number must cover every a[n] they read. Of the queries
    // that take a clip path, only "exists" accepts a missing clip; the others throw through
    // requiredClip.
    static const std::map<std::string, Query> table{
        // Clips by path.
        {"exists", {1, false, [](Context c, Args a) { return boolText(findClip(c.session, a[0]) != nullptr); }}},
        {"label", {1, false, [](Context c, Args a) { return requiredClip(c.session, a[0]).currentLabel(); }}},
        {"frame", {1, false, [](Context c, Args a) { return std::to_string(requiredClip(c.session, a[0]).currentFrame()); }}},
        {"playing", {1, false, [](Context c, Args a) { return boolText(requiredClip(c.session, a[0]).isPlaying()); }}},
        {"visible", {1, false, [](Context c, Args a) { return boolText(requiredClip(c.session, a[0]).visibleOnStage()); }}},
        {"x", {1, false, [](Context c, Args a) { return numberText(requiredClip(c.session, a[0]).x()); }}},
        {"y", {1, false, [](Context c, Args a) { return numberText(requiredClip(c.session, a[0]).y()); }}},
        {"index", {1, false, [](Context c, Args a) {
             platform::Clip& clip = requiredClip(c.session, a[0]);
             // A clip with no parent has no place among siblings and answers 0.
             return std::to_string(clip.parent() ? clip.parent()->childIndex(&clip) : 0);
         }}},
        {"text", {1, false, [](Context c, Args a) { return requiredClip(c.session, a[0]).text(); }}},
        {"glow", {1, false, [](Context c, Args a) { return boolText(requiredClip(c.session, a[0]).glow().has_value()); }}},
        {"hit", {1, false, [](Context c, Args a) {
             // Who a tap at the centre of PATH would reach: the dotted path from the root.
             platform::Clip* target = c.session.stage().eventTarget(tapPoint(requiredClip(c.session, a[0])));
             std::string path;
             // Names are put in front while climbing, and the loop stops before the clip that has
             // no parent, so the root's name is left out. When nothing would receive the tap the
             // answer is empty.
             for (platform::Clip* clip = target; clip && clip->parent(); clip = clip->parent())
                 path = clip->name() + (path.empty() ? "" : "." + path);
             return path;
         }}},
        // The host's view of the session.
        {"input", {0, false, [](Context c, Args) {
             platform::Clip* root = c.session.stage().root();
             // Both switches must be on; with no root the answer is "false".
             return boolText(root && root->mouseEnabled() && root->mouseChildren());
         }}},
        {"log", {0, false, [](Context c, Args) {
             std::string all;
             auto add = [&](const std::string& l) { all += (all.empty() ? "" : "\n") + l; };
             // Lines from sessions ended by a restart come first, which keeps the whole log in
             // time order.
             for (const auto& l : c.earlierLog) add(l);
             for (const auto& l : c.session.log().lines()) add(l);
             return all;
         }}},
        {"url", {0, false, [](Context c, Args) { return c.lastUrl; }}},
        {"sounds", {0, false, [](Context c, Args) { return std::to_string(c.soundPlays); }}},
        {"interstitial", {0, false, [](Context c, Args) { return c.session.ads().interstitialState(); }}},
        {"banner", {0, false, [](Context c, Args) { return c.session.ads().bannerState(); }}},
        {"rewarded", {0, false, [](Context c, Args) { return c.session.ads().rewardedState(); }}},
        {"quit", {0, false, [](Context c, Args) { return boolText(c.session.ended()); }}},
        // The game time since the application started (or last restarted), in ms: where a
        // recording made with --frames-to shows this moment.
        {"clock", {0, false, [](Context c, Args) { return std::to_string(c.session.stage().nowMicros() / 1000); }}},
        {"record", {2, true, [](Context c, Args a) {
             const levels::LevelCatalog* levels = c.session.levels();
             // Text that is not a number becomes 0 here and is looked up as level 0.
             const engine::LevelDefinition* level = levels ? levels->definition(std::atoi(a[0].c_str())) : nullptr;
             if (!level) return "(no such level: " + a[0] + ")";
             platform::Record& record = c.session.records().open(level->recordName);
             // "size" is taken as the count before any key lookup, so a record key of that name
             // can't be read this way.
             if (a[1] == "size") return std::to_string(record.size());
             const platform::RecordValue* value = record.get(a[1]);
             // A key the record lacks gives an empty text, not an error.
             return value ? recordText(*value) : std::string();
         }}},
        // The game's own state.
        {"screen", {0}},   {"switch", {1}},   {"levelnum", {0}}, {"controller", {0}}, {"flag", {1, true}},
        {"taken", {1, true}}, {"complete", {1, true}}, {"held", {0}}, {"score", {0}},  {"time", {0}},
        {"topcount", {0}}, {"viewframe", {0}}, {"window", {0}}};
    return table;
}

const Query* queryNamed(const std::string& name) {
    auto it = queries().find(name);
    return it == queries().end() ? nullptr : &it->second;
}

std::string answerQuery(const QueryContext& context, const std::string& name, const std::vector<std::string>& args) {
    const Query* query = queryNamed(name);
    // Entries listed with only a word count and flag have no function and fall through to the
    // game, as do names absent from the table. The word count is not checked here; direct callers
    // must have done it.
    if (query && query->answer) return query->answer(context, args);
    if (context.session.game())
        if (auto v = context.session.game()->query(name, args)) return *v;
    return "(no such state: " + name + ")";
}

std::string answerQueryLine(const QueryContext& context, const std::string& line) {
    std::vector<std::string> words;
    // Splitting at whitespace means an argument can't contain a space, and extra spaces don't
    // matter.
    std::istringstream in(line);
    for (std::string w; in >> w;) words.push_back(w);
    if (words.empty()) throw QueryError{"missing query"};
    const Query* query = queryNamed(words[0]);
    if (!query) throw QueryError{"unknown query \"" + words[0] + "\""};
    // The name itself counts as a word: "record 3 size" has three, one more than the 2 that
    // "record" takes.
    if (words.size() != std::size_t(1 + query->arity))
        throw QueryError{"query \"" + words[0] + "\" takes " + std::to_string(query->arity) + " word(s)"};
    return answerQuery(context, words[0], std::vector<std::string>(words.begin() + 1, words.end()));
}

}  // namespace app
