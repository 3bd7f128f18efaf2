// The saved-game record: seventeen keys written together, every array whole with its
// placeholders, and a check that a record fits this level before anything trusts it.
#include <cmath>
#include <set>

#include "engine/level_controller.h"

namespace engine {
namespace {

List oneBased(const std::vector<int>& values) {
    List list{Value("")};
    for (std::size_t i = 1; i < values.size(); ++i) list.push_back(Value(values[i]));
    return list;
}

List oneBasedRows(const std::vector<std::vector<int>>& rows, std::size_t placeholders = 1) {
    List list;
    for (std::size_t i = 0; i < rows.size(); ++i)
        list.push_back(i < placeholders ? Value("") : Value(oneBased(rows[i])));
    return list;
}

List zeroBased(const std::vector<int>& values) {
    List list;
    for (int v : values) list.push_back(Value(v));
    return list;
}

bool isInteger(const Value* v, double low, double high) {
    return v && v->isNumber() && std::isfinite(v->asNumber()) && v->asNumber() == std::floor(v->asNumber()) &&
           v->asNumber() >= low && v->asNumber() <= high;
}

bool isBool(const Value* v) { return v && v->isBool(); }

// A 1-based list of 0/1 marks with the given count (placeholder at 0).
bool isMarks(const Value& v, std::size_t count) {
    if (!v.isList() || v.asList().size() != count + 1) return false;
    const List& l = v.asList();
    if (!l[0].isText()) return false;
    for (std::size_t i = 1; i < l.size(); ++i)
        if (!isInteger(&l[i], 0, 1)) return false;
    return true;
}

std::vector<int> readOneBased(const Value& v) {
    std::vector<int> out{0};
    const List& l = v.asList();
    for (std::size_t i = 1; i < l.size(); ++i) out.push_back(int(l[i].asNumber()));
    return out;
}

}  // namespace

void LevelController::SAVE_FUN() {
    record_->set("SameCount", Value(SameCount));
    record_->set("SAME_HIT_ARR", Value(SAME_HIT_ARR));
    record_->set("GME_TOPCOUNT", Value(GME_TOPCOUNT));
    record_->set("GME_TOTAL", Value(GME_TOTAL));
    record_->set("GME_FRAME", Value(GME_FRAME));
    record_->set("GME_ID", Value(GME_ID));
    record_->set("GME_BTNARR", Value(oneBasedRows(GME_BTNARR, 2)));
    record_->set("GME_ARRAY", Value(zeroBased(GME_ARRAY)));
    record_->set("COMPLETE_ARR", Value(oneBased(COMPLETE_ARR)));
    record_->set("OBJECTTAKE_ARR", Value(oneBasedRows(OBJECTTAKE_ARR)));
    record_->set("HIT_ID_ARR", Value(oneBased(HIT_ID_ARR)));
    record_->set("ZOOM_COMPLETE_ARR", Value(oneBasedRows(ZOOM_COMPLETE_ARR)));
    record_->set("GME_STARTED", Value(GME_STARTED));
    record_->set("GME_FINKEY", Value(GME_FINKEY));
    record_->set("Score", Value(Score));
    record_->set("TIMECNT", Value(TIMECNT));
    record_->set("GameComplete", Value(GameComplete));
    record_->write();
}

bool LevelController::recordFits() const {
    const LevelDefinition& d = definition_;
    const platform::Record& r = *record_;
    if (!isInteger(r.get("SameCount"), 0, 1e6) || !isBool(r.get("SAME_HIT_ARR")) || !isBool(r.get("GME_STARTED")) ||
        !isBool(r.get("GME_FINKEY")) || !isBool(r.get("GameComplete")) || !isInteger(r.get("GME_TOTAL"), d.items, d.items) ||
        !isInteger(r.get("Score"), 0, 1e12) || !isInteger(r.get("TIMECNT"), 1, 480) ||
        !isInteger(r.get("GME_FRAME"), 2, d.views + 1) || !isInteger(r.get("GME_TOPCOUNT"), 0, d.zoomShots) ||
        !isInteger(r.get("GME_ID"), 0, 10000))
        return false;
    // An open zoom shot must belong to the view the game continues in.
    int frame = int(r.get("GME_FRAME")->asNumber());
    int open = int(r.get("GME_TOPCOUNT")->asNumber());
    auto [first, last] = d.spotRanges[frame - 1];
    if (open != 0 && (open < first || open > last)) return false;

    if (!r.get("HIT_ID_ARR") || !isMarks(*r.get("HIT_ID_ARR"), d.flags)) return false;
    if (!r.get("COMPLETE_ARR") || !isMarks(*r.get("COMPLETE_ARR"), d.zoomShots)) return false;
    auto rowsFit = [](const Value* v, std::size_t rows, std::size_t placeholders, auto&& rowFits) {
        if (!v || !v->isList() || v->asList().size() != rows) return false;
        const List& l = v->asList();
        for (std::size_t i = 0; i < l.size(); ++i)
            if (i < placeholders ? !l[i].isText() : !rowFits(i, l[i])) return false;
        return true;
    };
    if (!rowsFit(r.get("OBJECTTAKE_ARR"), d.items + 1, 1,
                 [&](std::size_t i, const Value& row) { return isMarks(row, d.copies[i]); }))
        return false;
    if (!rowsFit(r.get("ZOOM_COMPLETE_ARR"), d.zoomShots + 1, 1,
                 [&](std::size_t i, const Value& row) { return isMarks(row, d.completion[i].size()); }))
        return false;
    if (!rowsFit(r.get("GME_BTNARR"), d.views + 2, 2, [](std::size_t, const Value& row) { return isMarks(row, 4); }))
        return false;
    const Value* held = r.get("GME_ARRAY");
    if (!held || !held->isList() || held->asList().size() > std::size_t(d.items)) return false;
    std::set<int> seen;
    for (const Value& item : held->asList()) {
        if (!isInteger(&item, 1, d.items) || !seen.insert(int(item.asNumber())).second) return false;
    }
    return true;
}

void LevelController::LOAD_FUN() {
    const platform::Record& r = *record_;
    if (!recordFits()) return;
    SameCount = int(r.get("SameCount")->asNumber());
    SAME_HIT_ARR = r.get("SAME_HIT_ARR")->asBool();
    GME_TOPCOUNT = int(r.get("GME_TOPCOUNT")->asNumber());
    GME_TOTAL = int(r.get("GME_TOTAL")->asNumber());
    GME_FRAME = int(r.get("GME_FRAME")->asNumber());
    GME_ID = int(r.get("GME_ID")->asNumber());
    GME_STARTED = r.get("GME_STARTED")->asBool();
    GME_FINKEY = r.get("GME_FINKEY")->asBool();
    Score = int(r.get("Score")->asNumber());
    TIMECNT = int(r.get("TIMECNT")->asNumber());
    GameComplete = r.get("GameComplete")->asBool();
    HIT_ID_ARR = readOneBased(*r.get("HIT_ID_ARR"));
    COMPLETE_ARR = readOneBased(*r.get("COMPLETE_ARR"));
    auto rows = [](const Value& v, std::size_t placeholders) {
        std::vector<std::vector<int>> out;
        const List& l = v.asList();
        for (std::size_t i = 0; i < l.size(); ++i)
            out.push_back(i < placeholders ? std::vector<int>{} : readOneBased(l[i]));
        return out;
    };
    OBJECTTAKE_ARR = rows(*r.get("OBJECTTAKE_ARR"), 1);
    ZOOM_COMPLETE_ARR = rows(*r.get("ZOOM_COMPLETE_ARR"), 1);
    GME_BTNARR = rows(*r.get("GME_BTNARR"), 2);
    GME_ARRAY.clear();
    for (const Value& item : r.get("GME_ARRAY")->asList()) GME_ARRAY.push_back(int(item.asNumber()));
}

}  // namespace engine
