/*
 * Turns a level's data file into a LevelDefinition, stopping at the first value that does not fit.
 * loadLevelDefinition parses the file and turns a DataError from any step into an error text and
 * an empty result. readLevelDefinition fills the tables in order of need: the item and flag counts
 * come first, then the views, which give the number of zoom shots, and then the rules, windows,
 * uses and door that refer to those numbers.
 */
#include "engine/level_definition.h"

#include "engine/level_limits.h"
#include "platform/runtime/json_reader.h"

namespace engine {
namespace {

using platform::DataNode;

// A value of a window rule: a number, a text or a list, each list given its placeholder at
// element 0. `depth` counts the lists that hold it.
Value tableValue(const DataNode& v, int depth) {
    if (v.json().is_number()) return Value(v.number());
    if (v.json().is_string()) return Value(v.text());
    if (v.json().is_array()) {
        // A window's own values come in at depth 1. If the limit were 2, [[5]] would pass, while
        // [[[5]]] would fail when its innermost list is reached at depth 3.
        if (depth > level_limits::kWindowValueNesting)
            v.fail("lists nested more than " + std::to_string(level_limits::kWindowValueNesting) + " deep");
        // The list [4, "x"] becomes ["", 4, "x"], so its entries count from 1.
        List list{Value("")};
        for (const DataNode& e : v.list(level_limits::kWindowRuleEntries)) list.push_back(tableValue(e, depth + 1));
        return Value(list);
    }
    v.fail("expected a number, a text or a list");
}

// An arrow's destination: a view label, or 0 for none.
std::string destination(const DataNode& v) {
    if (v.json().is_string()) return v.text();
    // The number 0 becomes the empty label, which means no destination in arrowTargets; another
    // number is refused.
    if (v.json() == 0) return "";
    v.fail("expected a view label or 0");
}

// A member keyed by a number from 1 to `last`: an item of the level, a zoom shot.
int numbered(const std::pair<std::string, DataNode>& member, int last, const char* what) {
    int n = DataNode::numberKey(member);
    // The result is never above last, so callers can use it as an index into lists of last + 1
    // entries.
    if (n > last) member.second.fail(std::string("no such ") + what);
    return n;
}

void readViews(const DataNode& views, LevelDefinition& d) {
    const std::vector<DataNode> list = views.list(level_limits::kViews, "a list of views");
    if (list.empty()) views.fail("expected a list of views");
    d.views = int(list.size());
    // The offsets differ: the first view lands at spotRanges[1] but at arrows[2] and
    // arrowTargets[2], because arrow rows go by view frame. The pair of zeros also makes the first
    // view's zoom shots start at 1.
    d.spotRanges.assign(1, {0, 0});
    d.arrows.assign(2, {});
    d.arrowTargets.assign(2, {});
    for (std::size_t i = 0; i < list.size(); ++i) {
        const DataNode& v = list[i].object({"spots", "arrows", "to", "items"}, "a view object");
        // The zoom shots are numbered on from view to view, so the last view's last is their count.
        const std::vector<int> spots = v["spots"].integers();
        const int first = d.spotRanges.back().second + 1;
        // The size is tested first because the range test reads both elements. After views of [1,
        // 4] and [5, 7] the next must start at 8, and a view has at least one zoom shot, since
        // last may not be below first.
        if (spots.size() != 2) v["spots"].fail("expected [first, last]");
        if (spots[0] != first || spots[1] < first || spots[1] > level_limits::kZoomShots)
            v["spots"].fail("expected [" + std::to_string(first) + ", last] with last from " + std::to_string(first) +
                            " to " + std::to_string(level_limits::kZoomShots));
        d.spotRanges.push_back({spots[0], spots[1]});
        std::vector<int> arrows = v["arrows"].integers();
        if (arrows.size() != 4) v["arrows"].fail("expected [right, left, up, down]");
        // The leading 0 moves the four arrows to 1..4: [1, 0, 0, 1] becomes [0, 1, 0, 0, 1], so
        // right and down show.
        arrows.insert(arrows.begin(), 0);
        d.arrows.push_back(arrows);
        const std::vector<DataNode> to = v["to"].list("[right label, left label] (0 for none)");
        if (to.size() != 2) v["to"].fail("expected [right label, left label] (0 for none)");
        // Only the right and left arrows take a label from the file; up and down get the empty
        // one.
        d.arrowTargets.push_back({"", destination(to[0]), destination(to[1]), "", ""});
        if (v.has("items")) {
            // A view without items in the file gets no entry in the map, so a lookup must allow
            // for a missing key.
            std::vector<int>& items = d.itemsInView[int(i) + 1];
            for (const DataNode& item : v["items"].list(d.items, "a list of whole numbers"))
                items.push_back(item.integer(1, d.items));
        }
    }
    d.zoomShots = d.spotRanges.back().second;
}

void readCompletion(const DataNode& completion, LevelDefinition& d) {
    // One entry more than there are zoom shots, so a shot's number is its index. A shot the file
    // does not name keeps an empty rule list.
    d.completion.assign(d.zoomShots + 1, {});
    for (const auto& member : completion.members("an object of zoom shot: rules")) {
        int shot = numbered(member, d.zoomShots, "zoom shot");
        for (const DataNode& ref : member.second.list(level_limits::kRuleValues, "a list of rules")) {
            const std::vector<DataNode> pair = ref.list("[\"flag\" or \"item\", number]");
            if (pair.size() != 2 || !pair[0].json().is_string()) ref.fail("expected [\"flag\" or \"item\", number]");
            std::string kind = pair[0].text();
            int n = pair[1].integer();
            // The kind picks the limit: with 5 flags and 9 items, ["item", 7] is accepted and
            // ["flag", 7] fails. A kind other than these two fails as well.
            if (kind == "flag" && n >= 1 && n <= d.flags)
                d.completion[shot].push_back({CompletionRef::Kind::Flag, n});
            else if (kind == "item" && n >= 1 && n <= d.items)
                d.completion[shot].push_back({CompletionRef::Kind::Item, n});
            else
                ref.fail("no such " + kind + " " + std::to_string(n));
        }
    }
}

void readWindows(const DataNode& windows, LevelDefinition& d) {
    for (const DataNode& node : windows.list(level_limits::kWindows, "a list of windows")) {
        const DataNode& w = node.object({"item", "kinds", "values"}, "a window object");
        // Goes behind the placeholder set by readLevelDefinition, so the first window is number 1.
        // Each window adds one entry here and one to windowPickUps, which keeps the two lists in
        // step.
        d.windowItems.push_back(w["item"].integer(1, d.items));
        WindowRule rule;
        rule.kinds = w["kinds"].integers(level_limits::kWindowRuleEntries);
        for (const DataNode& v : w["values"].list(level_limits::kWindowRuleEntries))
            rule.values.push_back(tableValue(v, 1));
        if (rule.kinds.size() != rule.values.size()) w.fail("kinds and values differ in length");
        d.windowPickUps.push_back(rule);
    }
}

}  // namespace

LevelDefinition readLevelDefinition(const DataNode& doc) {
    doc.object({"comment", "level", "record", "items", "flags", "ownA3RoomLook", "views", "copies", "uses",
                "completion", "windows", "door"},
               "an object of level tables");
    LevelDefinition d;
    d.level = doc["level"].integer(1, 1000);
    d.recordName = doc["record"].text();
    // The name is the saved game's file name: it must be one the record store keeps in a
    // file of its own in its directory, never a path.
    if (!platform::RecordStore::isValidName(d.recordName))
        doc["record"].fail("expected a record name of 1 to 64 letters, digits, _ and -");
    d.items = doc["items"].integer(1, level_limits::kItems);
    d.flags = doc["flags"].integer(1, level_limits::kFlags);
    d.ownA3RoomLook = doc.booleanOr("ownA3RoomLook", false);
    readViews(doc["views"], d);

    // Items the file does not list under copies keep a single copy.
    d.copies.assign(d.items + 1, 1);
    if (doc.has("copies"))
        for (const auto& member : doc["copies"].members("an object of item: copies"))
            d.copies[numbered(member, d.items, "item")] = member.second.integer(1, level_limits::kCopies);

    readCompletion(doc["completion"], d);
    // With the placeholder alone, windows() gives 0, which is the answer for a level without
    // windows.
    d.windowItems.assign(1, 0);
    d.windowPickUps.assign(1, {});
    if (doc.has("windows")) readWindows(doc["windows"], d);
    // After the windows, which a use may drop in.
    d.uses.assign(d.items + 1, std::nullopt);
    for (const auto& member : doc["uses"].members("an object of item: use")) {
        const int item = numbered(member, d.items, "item");
        d.uses[item] = readItemUse(member.second, d);
    }
    d.door = readExitDoor(doc["door"], d.zoomShots, d.flags);
    return d;
}

std::optional<LevelDefinition> loadLevelDefinition(const std::filesystem::path& file, std::string& error) {
    return loadLevelDefinition(file, file.string(), error);
}

// error is written only on failure and keeps its old text when the file loads. Exceptions other
// than DataError pass through to the caller.
std::optional<LevelDefinition> loadLevelDefinition(const std::filesystem::path& file, const std::string& name,
                                                   std::string& error) {
    try {
        platform::Json doc = platform::readJsonFile(file, name, level_limits::kFileBytes);
        return readLevelDefinition(DataNode(doc, {name, ""}));
    } catch (const platform::DataError& e) {
        error = e.what();
    }
    return std::nullopt;
}

}  // namespace engine
