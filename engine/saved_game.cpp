// The saved-game record: seventeen keys written together, every array whole with its
// placeholders. One walk over the level state lists the keys, each with the field it holds and
// the range its value must keep; writing, checking and reading all follow it, so no key is
// written that is not read back, and none is read unchecked.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <set>

#include "engine/saved_game.h"
#include "engine/room_constants.h"

namespace engine {
namespace {

using Rows = std::vector<std::vector<int>>;

// A child index no view comes near. The index is clamped to the view's children where it is
// used, so the bound only has to keep the number an int.
constexpr int kMaxChildIndex = 10000;

// Every key of the record in the order of the level's tables, with the field of the state
// it holds and the range its value must keep; the visitor decides what a key means.
template <class State, class Visitor>
void walkRecord(State& f, const LevelDefinition& d, Visitor& v) {
    int mostCopies = 1;  // the multi-copy counter counts copies of one item
    for (std::size_t i = 1; i < d.copies.size(); ++i) mostCopies = std::max(mostCopies, d.copies[i]);
    v.integer("SameCount", f.copiesInHand, 0, mostCopies);
    v.flag("SAME_HIT_ARR", f.copyPlaced);
    v.integer("GME_TOPCOUNT", f.openZoomShot, 0, d.zoomShots);
    v.integer("GME_TOTAL", f.itemCount, d.items, d.items);
    v.integer("GME_FRAME", f.viewFrame, 2, d.views + 1);
    v.integer("GME_ID", f.openZoomShotIndex, 0, kMaxChildIndex);
    v.rows("GME_BTNARR", f.arrowsShown, 2, d.views + 2, [](std::size_t) { return std::size_t(4); });
    v.items("GME_ARRAY", f.heldItems, d.items);
    v.marks("COMPLETE_ARR", f.completedZoomShots, d.zoomShots);
    v.rows("OBJECTTAKE_ARR", f.pickUpMarks, 1, d.items + 1, [&](std::size_t i) { return std::size_t(d.copies[i]); });
    v.marks("HIT_ID_ARR", f.flags, d.flags);
    v.rows("ZOOM_COMPLETE_ARR", f.completionMarks, 1, d.zoomShots + 1,
           [&](std::size_t i) { return d.completion[i].size(); });
    v.flag("GME_STARTED", f.started);
    v.flag("GME_FINKEY", f.finishKey);
    v.integer("Score", f.score, 0, LevelState::kMaxScore);
    v.integer("TIMECNT", f.countdown, 1, kCountdownStart);
    v.flag("GameComplete", f.complete);
}

List oneBased(const std::vector<int>& values) {
    List list{Value("")};
    for (std::size_t i = 1; i < values.size(); ++i) list.push_back(Value(values[i]));
    return list;
}

List oneBasedRows(const Rows& rows, std::size_t placeholders) {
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

class Writer {
public:
    explicit Writer(platform::Record& record) : record_(record) {}
    void integer(const char* key, int field, int, int) { record_.set(key, Value(field)); }
    void flag(const char* key, bool field) { record_.set(key, Value(field)); }
    void marks(const char* key, const std::vector<int>& field, std::size_t) { record_.set(key, Value(oneBased(field))); }
    template <class RowLength>
    void rows(const char* key, const Rows& field, std::size_t placeholders, std::size_t, RowLength) {
        record_.set(key, Value(oneBasedRows(field, placeholders)));
    }
    void items(const char* key, const std::vector<int>& field, int) { record_.set(key, Value(zeroBased(field))); }

private:
    platform::Record& record_;
};

// Reads each key into its field if the value has the key's shape and range. A record fits
// when every key did and the record holds no other key.
class Reader {
public:
    explicit Reader(const platform::Record& record) : record_(record) {}
    bool fits() const { return fits_ && keys_ == record_.size(); }

    void integer(const char* key, int& field, int low, int high) {
        const Value* v = take(key);
        if (!v || !isInteger(*v, low, high)) return fail();
        field = int(v->asNumber());
    }
    void flag(const char* key, bool& field) {
        const Value* v = take(key);
        if (!v || !v->isBool()) return fail();
        field = v->asBool();
    }
    void marks(const char* key, std::vector<int>& field, std::size_t count) {
        const Value* v = take(key);
        if (!v || !isMarks(*v, count)) return fail();
        field = readMarks(*v);
    }
    template <class RowLength>
    void rows(const char* key, Rows& field, std::size_t placeholders, std::size_t count, RowLength rowLength) {
        const Value* v = take(key);
        if (!v || !v->isList() || v->asList().size() != count) return fail();
        const List& l = v->asList();
        Rows out;
        for (std::size_t i = 0; i < l.size(); ++i) {
            if (i < placeholders) {
                if (!l[i].isText()) return fail();
                out.emplace_back();
            } else {
                if (!isMarks(l[i], rowLength(i))) return fail();
                out.push_back(readMarks(l[i]));
            }
        }
        field = std::move(out);
    }
    // The held list: distinct item numbers of the level, newest first.
    void items(const char* key, std::vector<int>& field, int itemCount) {
        const Value* v = take(key);
        if (!v || !v->isList() || v->asList().size() > std::size_t(itemCount)) return fail();
        std::vector<int> out;
        std::set<int> seen;
        for (const Value& item : v->asList()) {
            if (!isInteger(item, 1, itemCount) || !seen.insert(int(item.asNumber())).second) return fail();
            out.push_back(int(item.asNumber()));
        }
        field = std::move(out);
    }

private:
    const Value* take(const char* key) {
        ++keys_;
        return record_.get(key);
    }
    void fail() { fits_ = false; }

    static bool isInteger(const Value& v, double low, double high) {
        return v.isNumber() && std::isfinite(v.asNumber()) && v.asNumber() == std::floor(v.asNumber()) &&
               v.asNumber() >= low && v.asNumber() <= high;
    }
    // A 1-based list of 0/1 marks with the given count (placeholder at 0).
    static bool isMarks(const Value& v, std::size_t count) {
        if (!v.isList() || v.asList().size() != count + 1) return false;
        const List& l = v.asList();
        if (!l[0].isText()) return false;
        for (std::size_t i = 1; i < l.size(); ++i)
            if (!isInteger(l[i], 0, 1)) return false;
        return true;
    }
    static std::vector<int> readMarks(const Value& v) {
        std::vector<int> out{0};
        const List& l = v.asList();
        for (std::size_t i = 1; i < l.size(); ++i) out.push_back(int(l[i].asNumber()));
        return out;
    }

    const platform::Record& record_;
    std::size_t keys_ = 0;
    bool fits_ = true;
};

// What no single key shows: the open zoom shot belongs to the view the game continues in,
// and every held item was picked up (a copy of it is marked taken).
bool consistent(const LevelState& f, const LevelDefinition& d) {
    auto [first, last] = d.spotRanges[f.viewFrame - 1];
    if (f.openZoomShot != 0 && (f.openZoomShot < first || f.openZoomShot > last)) return false;
    for (int item : f.heldItems) {
        const std::vector<int>& copies = f.pickUpMarks[item];
        if (std::find(copies.begin() + 1, copies.end(), 1) == copies.end()) return false;
    }
    return true;
}

}  // namespace

void writeSavedGame(const LevelState& state, const LevelDefinition& level, platform::Record& record) {
    Writer writer(record);
    walkRecord(state, level, writer);
    record.write();
}

std::optional<LevelState> readSavedGame(const platform::Record& record, const LevelDefinition& level) {
    // Read into a state of its own, so that a record that does not fit changes nothing.
    LevelState state;
    Reader reader(record);
    walkRecord(state, level, reader);
    if (!reader.fits() || !consistent(state, level)) return std::nullopt;
    return state;
}

}  // namespace engine
