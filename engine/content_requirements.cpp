#include "engine/content_requirements.h"

#include <string>

namespace engine {
namespace {

using platform::ContentRequirement;
using Path = std::vector<std::string>;

std::string numbered(const char* prefix, int n) { return prefix + std::to_string(n); }
std::string spotName(int zoomShot) { return numbered("m", zoomShot); }
std::string closeUpName(int zoomShot) { return spotName(zoomShot) + "_1"; }
std::string roomLookName(int zoomShot) { return spotName(zoomShot) + "_2"; }
std::string windowName(int window) { return numbered("in_", window); }
constexpr const char* kWindowPanel = "IN_WIN_PAN";
constexpr const char* kDropArea = "hitMc";

// Collects requirements of one level clip.
class Needs {
public:
    Needs(const LevelDefinition& d) : d_(d), clip_("MainGameMc" + std::to_string(d.level)) {}

    void add(Path path, std::vector<std::string> labels = {}) { out_.push_back({clip_, std::move(path), std::move(labels)}); }

    // The room view that holds zoom shot N; 0 when no view does.
    int viewOf(int zoomShot) const {
        for (int v = 1; v <= d_.views && v < int(d_.spotRanges.size()); ++v)
            if (zoomShot >= d_.spotRanges[v].first && zoomShot <= d_.spotRanges[v].second) return v;
        return 0;
    }
    Path spot(int zoomShot) const { return {numbered("Clip", viewOf(zoomShot)), spotName(zoomShot)}; }
    Path closeUp(int zoomShot) const {
        Path p = spot(zoomShot);
        p.push_back(closeUpName(zoomShot));
        return p;
    }
    Path window(int w) const { return {kWindowPanel, windowName(w)}; }

    // What a step needs, below the clips it works on.
    void content(const ContentAction& action, const Path& zoomShot, const Path& closeUp, const Path& roomLook) {
        for (const ContentNeed& n : action.needs()) {
            const Path* base = n.in == ContentNeed::In::ZoomShot  ? &zoomShot
                               : n.in == ContentNeed::In::CloseUp ? &closeUp
                                                                  : &roomLook;
            if (base->empty()) continue;  // window content has no zoom shot or room look
            Path p = *base;
            p.insert(p.end(), n.path.begin(), n.path.end());
            add(std::move(p), n.labels);
        }
    }
    void labelSteps(const LabelSteps& steps, const Path& zoomShot, const Path& closeUp, const Path& roomLook) {
        std::vector<std::string> labels;
        for (const auto& [label, step] : steps) {
            labels.push_back(label);
            content(step, zoomShot, closeUp, roomLook);
        }
        add(closeUp, std::move(labels));
    }

    std::vector<ContentRequirement> take() { return std::move(out_); }
    const std::string& clip() const { return clip_; }

private:
    const LevelDefinition& d_;
    std::string clip_;
    std::vector<ContentRequirement> out_;
};

// The parts of the level clip the engine drives on every level.
void levelClipParts(Needs& r, const LevelDefinition& d) {
    std::vector<std::string> labels{"PLAYPAGE", "FinalPage"};
    for (int v = 1; v <= d.views; ++v) labels.push_back(numbered("a", v));
    // Where the arrows lead.
    for (const auto& row : d.arrowTargets)
        for (const auto& to : row)
            if (!to.empty()) labels.push_back(to);
    r.add({}, labels);
    for (const char* name : {"Play_level", "LOADBTN", "rateBtn", "watch_vid", "RightBtn", "LeftBtn", "UpBtn", "DownBtn",
                             "CloseBtn", "Scoretxt", "TimeTxt", "called", "HOME_BTN", "HINT_BTN", "total_txt",
                             "again_btn", "NextLevel"})
        r.add({name});
    r.add({"HomeMc", "hmeYesBtn"});
    r.add({"HomeMc", "hmeNoBtn"});
    r.add({"popUp", "okBtn"});
    r.add({"PAN_MC", "Up_Arr"});
    r.add({"PAN_MC", "Down_Arr"});
    // The inventory panel: an icon per item, a slot per place, and the copy counter of the
    // items that come in several copies.
    for (int n = 1; n <= d.items; ++n) {
        r.add({"PAN_MC", "CONT_MC", numbered("md", n)});
        if (n < int(d.copies.size()) && d.copies[n] > 1) r.add({"PAN_MC", "CONT_MC", numbered("md", n), "stxt"});
    }
    for (int k = 0; k < d.items; ++k) r.add({"PAN_MC", "CONT_MC", numbered("nn", k)});
    // The inspection window: a label per window, each with its content.
    std::vector<std::string> windowLabels{"empty"};
    for (int w = 1; w <= d.windows(); ++w) {
        windowLabels.push_back(numbered("a", w));
        r.add(r.window(w), {"a1"});
    }
    r.add({kWindowPanel}, windowLabels);
    // Every spot of every view opens on a2 and rests on a1; its close-up rests on a1.
    for (int v = 1; v <= d.views && v < int(d.spotRanges.size()); ++v)
        for (int n = d.spotRanges[v].first; n <= d.spotRanges[v].second; ++n) {
            r.add(r.spot(n), {"a1", "a2"});
            r.add(r.closeUp(n), {"a1"});
        }
    // Items lying in a view itself.
    for (const auto& [view, items] : d.itemsInView)
        for (int item : items) r.add({numbered("Clip", view), "obj" + std::to_string(item) + "_0"});
}

// The drop targets of the items' use rows, read by the layouts the drag code reads.
class UseRow {
public:
    UseRow(Needs& r, const List& row, int item) : r_(r), row_(row), item_(item) {}

    void targets() {
        if (holds(1, 1)) {
            if (selects(1, 1, 1)) zoomEntries(5);
            else if (selects(1, 1, 2)) roomViewEntries();
            else if (selects(2, 1, 1) && holds(5, 1)) multiCopyEntries();
            else if (selects(1, 2, 1) && holds(11, 1) && holds(5, 1) && (holds(6, 1) || holds(6, 2))) subTargetEntries();
            else if (selects(1, 2, 1) && holds(12, 1) && holds(5, 2) && holds(6, 2)) placementEntries();
        } else if (holds(1, 2) && holds(2, 1) && holds(3, 1)) {
            windowEntries(4);
        } else if (holds(1, 3) && holds(2, 1) && holds(3, 1)) {
            if (holds(4, 1)) zoomEntries(8);
            windowEntries(5);
        } else if (holds(1, 4) && selects(1, 1, 1)) {
            zoomEntries(5);
        } else if (holds(1, 5) && holds(2, 1) && holds(3, 1)) {
            windowEntries(4);
        }
    }

private:
    bool holds(std::size_t at, int value) const {
        return at < row_.size() && row_[at].isNumber() && row_[at].asNumber() == value;
    }
    bool selects(int a, int b, int c) const { return holds(2, a) && holds(3, b) && holds(4, c); }
    const List& list(std::size_t at) const {
        static const List none;
        return at < row_.size() && row_[at].isList() ? row_[at].asList() : none;
    }
    int count(std::size_t at) const { return list(at).empty() ? 0 : int(list(at).size()) - 1; }
    int number(std::size_t at, int i) const {
        const List& l = list(at);
        return i < int(l.size()) && l[i].isNumber() ? int(l[i].asNumber()) : 0;
    }
    std::string text(std::size_t at, int i) const {
        const List& l = list(at);
        return i < int(l.size()) && l[i].isText() ? l[i].asText() : std::string();
    }

    // The close-up must rest on the entry's label and hold the drop area.
    Path zoomTarget(std::size_t shots, std::size_t labels, int i) {
        Path closeUp = r_.closeUp(number(shots, i));
        r_.add(closeUp, {text(labels, i)});
        Path hit = closeUp;
        hit.push_back(kDropArea);
        r_.add(hit);
        return closeUp;
    }
    // Entries whose flags, zoom shots (or windows) and labels lists start at `flagsAt`.
    void zoomEntries(std::size_t flagsAt) {
        for (int i = 1; i <= count(flagsAt); ++i) zoomTarget(flagsAt + 1, flagsAt + 2, i);
    }
    void windowEntries(std::size_t flagsAt) {
        for (int i = 1; i <= count(flagsAt); ++i) {
            Path content = r_.window(number(flagsAt + 1, i));
            r_.add(content, {text(flagsAt + 2, i)});
            content.push_back(kDropArea);
            r_.add(content);
        }
    }
    void roomViewEntries() {
        for (int i = 1; i <= count(5); ++i) {
            Path spot{numbered("Clip", number(8, i) - 1), spotName(number(6, i))};
            r_.add(spot, {text(7, i)});
            spot.push_back(kDropArea);
            r_.add(spot);
        }
    }
    void multiCopyEntries() {
        const std::string prefix = row_.size() > 7 && row_[7].isText() ? row_[7].asText() : std::string();
        for (int i = 1; i <= count(6); ++i) {
            Path marker = zoomTarget(8, 9, i);
            marker.push_back(prefix + std::to_string(i));
            r_.add(marker);
        }
    }
    void subTargetEntries() {
        for (int i = 1; i <= count(7); ++i) {
            Path sub = zoomTarget(8, 9, i);
            sub.push_back("s_" + std::to_string(item_));
            r_.add(sub, {text(10, i)});
        }
    }
    void placementEntries() {
        for (int i = 1; i <= count(7); ++i) {
            Path placed = zoomTarget(8, 9, i);
            placed.push_back("s_" + std::to_string(item_));
            r_.add(placed);
        }
    }

    Needs& r_;
    const List& row_;
    int item_;
};

}  // namespace

std::vector<ContentRequirement> levelContentRequirements(const LevelDefinition& d, const LevelContent& content) {
    Needs r(d);
    levelClipParts(r, d);
    for (int item = 1; item < int(d.uses.size()); ++item) UseRow(r, d.uses[item], item).targets();
    for (const ZoomShotContent& z : content.zoomShots) {
        const Path spot = r.spot(z.number);
        Path roomLook = spot;
        roomLook.push_back(roomLookName(z.number));
        // The room look binds to the spot's a1, the after look (where there is one) to its a3.
        if (z.afterLook) r.add(spot, {"a3"});
        r.content(z.roomLook, spot, r.closeUp(z.number), roomLook);
        r.content(z.afterLook, spot, r.closeUp(z.number), roomLook);
        r.labelSteps(z.closeUp, spot, r.closeUp(z.number), roomLook);
    }
    for (const WindowContent& w : content.windows) r.labelSteps(w.labels, {}, r.window(w.window), {});
    return r.take();
}

}  // namespace engine
