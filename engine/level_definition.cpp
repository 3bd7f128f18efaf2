#include "engine/level_definition.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace engine {
namespace {

using json = nlohmann::json;

struct Bad {
    std::string message;
};

[[noreturn]] void fail(const std::string& where, const std::string& problem) { throw Bad{where + ": " + problem}; }

int integer(const json& v, const std::string& where) {
    if (!v.is_number_integer()) fail(where, "expected a whole number");
    return v.get<int>();
}

// A table value as it sits in a use row: numbers, texts and nested lists, each nested
// list given its placeholder at element 0 like the row itself.
Value tableValue(const json& v, const std::string& where) {
    if (v.is_number()) return Value(v.get<double>());
    if (v.is_string()) return Value(v.get<std::string>());
    if (v.is_array()) {
        List list{Value("")};
        for (std::size_t i = 0; i < v.size(); ++i) list.push_back(tableValue(v[i], where + "[" + std::to_string(i) + "]"));
        return Value(list);
    }
    fail(where, "expected a number, a text or a list");
}

const json& member(const json& obj, const char* key, const std::string& where) {
    if (!obj.contains(key)) fail(where, std::string("missing \"") + key + "\"");
    return obj[key];
}

LevelDefinition parse(const json& doc, const std::string& file) {
    LevelDefinition d;
    d.level = integer(member(doc, "level", file), file + ": level");
    d.recordName = member(doc, "record", file).get<std::string>();
    d.items = integer(member(doc, "items", file), file + ": items");
    d.flags = integer(member(doc, "flags", file), file + ": flags");
    d.ownA3RoomLook = doc.value("ownA3RoomLook", false);

    const json& views = member(doc, "views", file);
    if (!views.is_array() || views.empty()) fail(file + ": views", "expected a list of views");
    d.views = int(views.size());
    d.spotRanges.assign(1, {0, 0});
    d.GME_BTNARR.assign(2, {});
    d.GME_LBLARR.assign(2, {});
    for (std::size_t i = 0; i < views.size(); ++i) {
        std::string where = file + ": views[" + std::to_string(i) + "]";
        const json& v = views[i];
        const json& spots = member(v, "spots", where);
        if (!spots.is_array() || spots.size() != 2) fail(where + ".spots", "expected [first, last]");
        d.spotRanges.push_back({integer(spots[0], where + ".spots"), integer(spots[1], where + ".spots")});
        const json& arrows = member(v, "arrows", where);
        if (!arrows.is_array() || arrows.size() != 4) fail(where + ".arrows", "expected [right, left, up, down]");
        std::vector<int> row{0};
        for (const auto& a : arrows) row.push_back(integer(a, where + ".arrows"));
        d.GME_BTNARR.push_back(row);
        const json& to = member(v, "to", where);
        if (!to.is_array() || to.size() != 2) fail(where + ".to", "expected [right label, left label] (0 for none)");
        std::vector<std::string> labels{""};
        for (const auto& t : to) labels.push_back(t.is_string() ? t.get<std::string>() : "");
        labels.push_back("");
        labels.push_back("");
        d.GME_LBLARR.push_back(labels);
        if (v.contains("items"))
            for (const auto& item : v["items"]) d.itemsInView[int(i) + 1].push_back(integer(item, where + ".items"));
    }
    d.zoomShots = d.spotRanges.back().second;

    d.copies.assign(d.items + 1, 1);
    if (doc.contains("copies"))
        for (auto it = doc["copies"].begin(); it != doc["copies"].end(); ++it) {
            int item = std::stoi(it.key());
            if (item < 1 || item > d.items) fail(file + ": copies." + it.key(), "no such item");
            d.copies[item] = integer(it.value(), file + ": copies." + it.key());
        }

    // Use rows are written without their placeholder; element 1 is the use kind.
    d.OBJECT_PROC_ARR.assign(d.items + 1, List{Value("")});
    const json& uses = member(doc, "uses", file);
    for (auto it = uses.begin(); it != uses.end(); ++it) {
        int item = std::stoi(it.key());
        std::string where = file + ": uses." + it.key();
        if (item < 1 || item > d.items) fail(where, "no such item");
        Value row = tableValue(it.value(), where);
        d.OBJECT_PROC_ARR[item] = row.asList();
    }

    d.completion.assign(d.zoomShots + 1, {});
    const json& completion = member(doc, "completion", file);
    for (auto it = completion.begin(); it != completion.end(); ++it) {
        int shot = std::stoi(it.key());
        std::string where = file + ": completion." + it.key();
        if (shot < 1 || shot > d.zoomShots) fail(where, "no such zoom shot");
        for (const auto& ref : it.value()) {
            if (!ref.is_array() || ref.size() != 2 || !ref[0].is_string())
                fail(where, "expected [\"flag\" or \"item\", number]");
            std::string kind = ref[0].get<std::string>();
            int n = integer(ref[1], where);
            if (kind == "flag" && n >= 1 && n <= d.flags)
                d.completion[shot].push_back({CompletionRef::Kind::Flag, n});
            else if (kind == "item" && n >= 1 && n <= d.items)
                d.completion[shot].push_back({CompletionRef::Kind::Item, n});
            else
                fail(where, "no such " + kind + " " + std::to_string(n));
        }
    }

    d.GME_IN_WIN_ARR.assign(1, 0);
    d.GME_IN_WIN_OBJ_ARR.assign(1, {});
    if (doc.contains("windows"))
        for (std::size_t i = 0; i < doc["windows"].size(); ++i) {
            std::string where = file + ": windows[" + std::to_string(i) + "]";
            const json& w = doc["windows"][i];
            d.GME_IN_WIN_ARR.push_back(integer(member(w, "item", where), where + ".item"));
            WindowRule rule;
            for (const auto& k : member(w, "kinds", where)) rule.kinds.push_back(integer(k, where + ".kinds"));
            for (const auto& v : member(w, "values", where)) rule.values.push_back(tableValue(v, where + ".values"));
            if (rule.kinds.size() != rule.values.size()) fail(where, "kinds and values differ in length");
            d.GME_IN_WIN_OBJ_ARR.push_back(rule);
        }
    return d;
}

}  // namespace

std::optional<LevelDefinition> loadLevelDefinition(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = file.string() + ": cannot be read";
        return std::nullopt;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    try {
        return parse(json::parse(ss.str()), file.string());
    } catch (const Bad& b) {
        error = b.message;
    } catch (const std::exception& e) {
        error = file.string() + ": " + e.what();
    }
    return std::nullopt;
}

std::filesystem::path levelDataFile(int level) {
    return std::filesystem::path(ESCAPE_LEVELS_DIR) / ("level" + std::to_string(level)) / "tables.json";
}

}  // namespace engine
