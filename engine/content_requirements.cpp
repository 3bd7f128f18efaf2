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
    // The definition is kept by reference and must outlive this object. Paths start below the
    // level's clip, MainGameMc2 for level 2.
    Needs(const LevelDefinition& d) : d_(d), clip_("MainGameMc" + std::to_string(d.level)) {}

    void add(Path path, std::vector<std::string> labels = {}) { out_.push_back({clip_, std::move(path), std::move(labels)}); }

    // The room view that holds zoom shot N; 0 when no view does.
    int viewOf(int zoomShot) const {
        // Views count from 1, so element 0 of spotRanges is skipped, and both ends of a range
        // belong to it. With {1, 8} for view 1 and {9, 15} for view 2, shot 9 gives 2.
        for (int v = 1; v <= d_.views && v < int(d_.spotRanges.size()); ++v)
            if (zoomShot >= d_.spotRanges[v].first && zoomShot <= d_.spotRanges[v].second) return v;
        return 0;
    }
    // Shot 9 in view 2 gives Clip2, m9. A shot outside the ranges gives a path under Clip0 instead
    // of being dropped, so its requirement stays in the list.
    Path spot(int zoomShot) const { return {numbered("Clip", viewOf(zoomShot)), spotName(zoomShot)}; }
    Path closeUp(int zoomShot) const {
        Path p = spot(zoomShot);
        p.push_back(closeUpName(zoomShot));
        return p;
    }
    Path window(int w) const { return {kWindowPanel, windowName(w)}; }

    // What a step needs, below the clips it works on.
    void content(const ContentAction& action, const Path& zoomShot, const Path& closeUp, const Path& roomLook) {
        // A need's path hangs from the clip its step works on; an empty one means that clip
        // itself, with the need's labels.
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
        // Added even when there are no steps, which asks for the clip without labels. For a
        // window, closeUp is the window's path.
        add(closeUp, std::move(labels));
    }

    std::vector<ContentRequirement> take() { return std::move(out_); }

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

// The drop targets of an item's use: each target's clip on the target's label, with its drop
// area, and the markers, sub-targets and placed pictures the use shows or plays.
void useTargets(Needs& r, const ItemUseRule& use, int item) {
    using Kind = ItemUseRule::Kind;
    auto closeUp = [&r](const UseTarget& t) {
        Path closeUp = r.closeUp(t.zoomShot);
        r.add(closeUp, {t.label});
        Path hit = closeUp;
        hit.push_back(kDropArea);
        r.add(hit);
        return closeUp;
    };
    auto window = [&r](const UseTarget& t) {
        Path content = r.window(t.window);
        r.add(content, {t.label});
        content.push_back(kDropArea);
        r.add(content);
    };
    for (std::size_t i = 0; i < use.targets.size(); ++i) {
        const UseTarget& t = use.targets[i];
        switch (use.kind) {
            case Kind::ZoomShot:
            case Kind::ZoomShotOrWindow: closeUp(t); break;
            case Kind::Window: window(t); break;
            case Kind::RoomView: {
                Path spot{numbered("Clip", t.view), spotName(t.zoomShot)};
                r.add(spot, {t.label});
                spot.push_back(kDropArea);
                r.add(spot);
                break;
            }
            case Kind::SeveralCopies: {
                Path marker = closeUp(t);
                marker.push_back(use.markerPrefix + std::to_string(i + 1));
                r.add(marker);
                break;
            }
            case Kind::SubTarget: {
                Path sub = closeUp(t);
                sub.push_back("s_" + std::to_string(item));
                r.add(sub, {t.subTargetLabel});
                break;
            }
            case Kind::Placement: {
                Path placed = closeUp(t);
                placed.push_back("s_" + std::to_string(item));
                r.add(placed);
                break;
            }
        }
    }
    for (const UseTarget& t : use.windowTargets) window(t);
}

}  // namespace

std::vector<ContentRequirement> levelContentRequirements(const LevelDefinition& d, const LevelContent& content) {
    Needs r(d);
    levelClipParts(r, d);
    for (int item = 1; item <= d.items; ++item)
        if (const ItemUseRule* use = d.use(item)) useTargets(r, *use, item);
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
