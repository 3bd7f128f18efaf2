/*
 * Turns a line of words into a text answer about a running session. answerQueryLine splits the
 * line and checks the word count against the arity table, then answerQuery picks the branch by
 * name. Clip queries go through findClip, others read the ads, the log, the records or the host's
 * context, and a name with no branch goes to the game. answerQuery reads its arguments unchecked,
 * so a direct caller must pass as many as the table says.
 */
#include "app/state_queries.h"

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
    if (v.isBool()) return boolText(v.asBool());
    if (v.isText()) return v.asText();
    if (v.isNumber()) return numberText(v.asNumber());
    std::string out;
    const auto& list = v.asList();
    // Recursion lets a list hold values of different kinds: true, 3 and "a" give "true,3,a". An
    // empty list gives empty text.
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
    // The tolerance hides rounding noise: 2.9999999999 shows as "3", while 2.5 goes on to the
    // stream and shows as "2.5". Negative zero shows as "0".
    if (std::abs(v - std::round(v)) < 1e-9) return std::to_string(std::llround(v));
    std::ostringstream o;
    o << std::setprecision(10) << v;
    return o.str();
}

// Names that answerQuery has no branch for, such as "flag" or "score", must be listed too, or
// answerQueryLine rejects them before the game is asked.
const std::map<std::string, int>& queryArities() {
    static const std::map<std::string, int> arity{
        {"exists", 1},   {"label", 1},     {"frame", 1},     {"playing", 1},  {"visible", 1},
        {"x", 1},        {"y", 1},         {"index", 1},     {"text", 1},     {"glow", 1},
        {"input", 0},    {"screen", 0},    {"switch", 1},    {"levelnum", 0}, {"controller", 0},
        {"flag", 1},     {"taken", 1},     {"complete", 1},  {"held", 0},     {"score", 0},
        {"time", 0},     {"topcount", 0},  {"viewframe", 0}, {"window", 0},   {"record", 2},
        {"log", 0},      {"url", 0},       {"sounds", 0},    {"interstitial", 0},
        {"banner", 0},   {"rewarded", 0},  {"quit", 0},      {"hit", 1}};
    return arity;
}

// An empty result means an unknown name; 0 is a valid arity, as for "score".
std::optional<int> queryArity(const std::string& name) {
    auto it = queryArities().find(name);
    if (it == queryArities().end()) return std::nullopt;
    return it->second;
}

platform::Clip* findClip(Session& session, const std::string& path) {
    // The dot matters: "level_ad.levelYes" is looked up from the root, while "level.PAN_MC"
    // becomes "PAN_MC" under the level clip. Without a game or a level clip the result is null.
    if (path == "level" || path.rfind("level.", 0) == 0) {
        platform::Clip* level = session.game() ? session.game()->levelClip() : nullptr;
        return level && path.size() > 5 ? level->find(path.substr(6)) : level;
    }
    platform::Clip* root = session.stage().root();
    return root ? root->find(path) : nullptr;
}

platform::Point tapPoint(const platform::Clip& clip) {
    platform::Rect b = clip.stageBounds();
    platform::Rect onScreen = b.intersected({0, 0, platform::Stage::kWidth, platform::Stage::kHeight});
    // A clip reaching from x = -40 to 60 is cut to 0 to 60 and tapped at x = 30, not 10. One
    // wholly off the stage keeps its own centre, which lies off the stage as well.
    if (!onScreen.empty()) b = onScreen;
    return {b.x + b.w / 2, b.y + b.h / 2};
}

std::string answerQuery(const QueryContext& context, const std::string& name, const std::vector<std::string>& args) {
    Session& session = context.session;
    // Reads args[0] only when a branch calls it, so queries without words never touch the empty
    // list.
    auto clipQuery = [&](auto&& f) -> std::string { return f(requiredClip(session, args[0])); };
    // Uses findClip directly, so a missing clip answers "false" where the other clip queries
    // throw.
    if (name == "exists") return boolText(findClip(session, args[0]) != nullptr);
    if (name == "label") return clipQuery([](platform::Clip& c) { return c.currentLabel(); });
    if (name == "frame") return clipQuery([](platform::Clip& c) { return std::to_string(c.currentFrame()); });
    if (name == "playing") return clipQuery([](platform::Clip& c) { return boolText(c.isPlaying()); });
    if (name == "visible") return clipQuery([](platform::Clip& c) { return boolText(c.visibleOnStage()); });
    if (name == "x") return clipQuery([](platform::Clip& c) { return numberText(c.x()); });
    if (name == "y") return clipQuery([](platform::Clip& c) { return numberText(c.y()); });
    if (name == "index")
        return clipQuery([](platform::Clip& c) {
            return std::to_string(c.parent() ? c.parent()->childIndex(&c) : 0);
        });
    if (name == "text") return clipQuery([](platform::Clip& c) { return c.text(); });
    if (name == "glow") return clipQuery([](platform::Clip& c) { return boolText(c.glow().has_value()); });
    if (name == "hit") {
        // Who a tap at the centre of PATH would reach: the dotted path from the root.
        platform::Clip* target = session.stage().eventTarget(tapPoint(requiredClip(session, args[0])));
        std::string path;
        // Climbs from the target and puts each parent's name in front: "c1" becomes "m2.c1". The
        // clip without a parent ends the walk, so the root's own name is left out, and a tap that
        // reaches nothing or only the root answers with empty text.
        for (platform::Clip* c = target; c && c->parent(); c = c->parent())
            path = c->name() + (path.empty() ? "" : "." + path);
        return path;
    }
    if (name == "input") {
        platform::Clip* root = session.stage().root();
        return boolText(root && root->mouseEnabled() && root->mouseChildren());
    }
    if (name == "log") {
        std::string all;
        auto add = [&](const std::string& l) { all += (all.empty() ? "" : "\n") + l; };
        for (const auto& l : context.earlierLog) add(l);
        for (const auto& l : session.log().lines()) add(l);
        return all;
    }
    if (name == "url") return context.lastUrl;
    if (name == "sounds") return std::to_string(context.soundPlays);
    if (name == "interstitial") return session.ads().interstitialState();
    if (name == "banner") return session.ads().bannerState();
    if (name == "rewarded") return session.ads().rewardedState();
    if (name == "quit") return boolText(session.ended());
    if (name == "record") {
        const engine::LevelDefinition* level = levels::levelDefinition(std::atoi(args[0].c_str()));
        if (!level) return "(no such level: " + args[0] + ")";
        platform::Record& record = session.records().open(level->recordName);
        // "size" is taken as the record's size before any lookup, so a value stored under that key
        // cannot be read here. A key with no value answers with empty text, as an empty list does.
        if (args[1] == "size") return std::to_string(record.size());
        const platform::RecordValue* value = record.get(args[1]);
        return value ? recordText(*value) : std::string();
    }
    // The rest is the game's own state.
    if (session.game())
        if (auto v = session.game()->query(name, args)) return *v;
    // An answer rather than an exception, given when there is no game or the game does not know
    // the name.
    return "(no such state: " + name + ")";
}

std::string answerQueryLine(const QueryContext& context, const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string w; in >> w;) words.push_back(w);
    if (words.empty()) throw QueryError{"missing query"};
    std::optional<int> arity = queryArity(words[0]);
    if (!arity) throw QueryError{"unknown query \"" + words[0] + "\""};
    // The count must match exactly: "record 3 size" has three words, one for the name and two for
    // its arity of 2.
    if (words.size() != std::size_t(1 + *arity))
        throw QueryError{"query \"" + words[0] + "\" takes " + std::to_string(*arity) + " word(s)"};
    return answerQuery(context, words[0], std::vector<std::string>(words.begin() + 1, words.end()));
}

}  // namespace app
