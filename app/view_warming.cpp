#include "app/view_warming.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/render/picture_warming.h"

namespace app {
namespace {

// The view or page number of a room label ("a3" is 3); 0 for any other label.
int labelNumber(const std::string& label) {
    if (label.size() < 2 || label[0] != 'a') return 0;
    int n = 0;
    for (std::size_t i = 1; i < label.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(label[i])) || n > 1000) return 0;
        n = n * 10 + (label[i] - '0');
    }
    return n;
}

bool isZoomShot(const platform::Clip& clip) {
    const std::string& name = clip.name();
    return name.size() > 1 && name[0] == 'm' && name.find_first_not_of("0123456789", 1) == std::string::npos;
}

// The transforms the renderer applies on its way from the root down to `clip`, inclusive.
std::vector<platform::Matrix> stepsTo(const platform::Clip& clip) {
    std::vector<platform::Matrix> steps;
    for (const platform::Clip* c = &clip; c; c = c->parent()) steps.insert(steps.begin(), c->localMatrix());
    return steps;
}

// A fresh clip of `symbol` resting at `frame`: children in their authored state, no actions.
std::shared_ptr<platform::Clip> standIn(platform::Stage& stage, const platform::Symbol& symbol, int frame) {
    std::shared_ptr<platform::Clip> clip = stage.instantiate(symbol.id);
    if (clip) clip->gotoAndStop(frame);
    return clip;
}

std::string viewClipName(int view) { return "Clip" + std::to_string(view); }

std::uint64_t mix(std::uint64_t hash, std::uint64_t value) {
    return (hash ^ (value + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2))) * 1099511628211ull;
}

}  // namespace

void ViewWarming::drewOn(platform::Canvas& canvas) {
    // What was kept is kept, but a picture drawn since may have pushed some of it out.
    const std::optional<std::uint64_t> changes = canvas.keptPictureChanges();
    if (&canvas != canvas_ || !changes || changes != keptChangesWhenDone_) done_ = false;
    canvas_ = &canvas;
}

std::uint64_t ViewWarming::signature() const {
    const platform::Clip* level = session_.game() ? session_.game()->levelClip() : nullptr;
    if (!level) return 0;
    std::uint64_t hash = mix(reinterpret_cast<std::uintptr_t>(level), std::uint64_t(level->currentFrame()));
    if (const platform::Clip* view = level->child(viewClipName(labelNumber(level->currentLabel())))) {
        hash = mix(hash, reinterpret_cast<std::uintptr_t>(view));
        for (const auto& child : view->children())
            if (isZoomShot(*child)) hash = mix(hash, std::uint64_t(child->currentFrame()));
    }
    if (const platform::Clip* window = level->child("IN_WIN_PAN")) hash = mix(hash, std::uint64_t(window->currentFrame()));
    return hash;
}

void ViewWarming::plan() {
    neighbours_.clear();
    platform::Clip* level = session_.game() ? session_.game()->levelClip() : nullptr;
    if (!level || !level->symbol()) return;
    const int shown = labelNumber(level->currentLabel());
    if (shown == 0) return;
    auto add = [&](const platform::Symbol* symbol, int frame, std::string child, const platform::Clip& at) {
        Neighbour& n = neighbours_.emplace_back();
        n.symbol = symbol, n.frame = frame, n.child = std::move(child), n.steps = stepsTo(at);
    };

    // The other views, nearest first: the walls to either side come before the one behind.
    std::vector<const platform::FrameLabel*> views;
    for (const platform::FrameLabel& label : level->labels()) {
        const int n = labelNumber(label.name);
        if (n > 0 && n != shown) views.push_back(&label);
    }
    const int count = int(views.size()) + 1;
    auto distance = [&](const platform::FrameLabel* label) {
        const int away = (labelNumber(label->name) - shown + count) % count;
        return std::min(away, count - away);
    };
    std::stable_sort(views.begin(), views.end(), [&](auto* a, auto* b) { return distance(a) < distance(b); });
    auto addView = [&](const platform::FrameLabel& label) {
        add(level->symbol(), label.frame, viewClipName(labelNumber(label.name)), *level);
    };
    for (const platform::FrameLabel* label : views)
        if (distance(label) == 1) addView(*label);

    // The close-ups of the view shown, when none is open.
    if (const platform::Clip* view = level->child(viewClipName(shown))) {
        bool open = false;
        for (const auto& child : view->children())
            if (isZoomShot(*child) && child->currentFrame() == 2) open = true;
        for (const auto& child : view->children())
            if (!open && isZoomShot(*child) && child->symbol())
                add(child->symbol(), 2, {}, *child);
    }

    // The inspection window's other pages.
    if (const platform::Clip* window = level->child("IN_WIN_PAN"); window && window->symbol()) {
        for (const platform::FrameLabel& label : window->labels())
            if (labelNumber(label.name) > 0 && label.frame != window->currentFrame())
                add(window->symbol(), label.frame, {}, *window);
    }

    for (const platform::FrameLabel* label : views)
        if (distance(label) > 1) addView(*label);
}

bool ViewWarming::warm(Clock::time_point deadline) {
    platform::Clip* root = session_.stage().root();
    if (!canvas_ || !root) return false;
    if (const std::uint64_t now = signature(); now != planned_) {
        planned_ = now;
        plan();
        done_ = false;
    }
    if (done_) return false;
    platform::PictureWarming walk(*canvas_, deadline);
    // The screen shown first: what it drew once is kept now, and nothing of it makes room.
    renderer_.render(*root, walk);
    bool outOfTime = false;
    for (Neighbour& neighbour : neighbours_) {
        if (!walk.complete()) break;
        if (!neighbour.holder) {
            // Building one costs about as much as a picture: it waits for the next slice too.
            if (Clock::now() >= deadline) {
                outOfTime = true;
                break;
            }
            neighbour.holder = standIn(session_.stage(), *neighbour.symbol, neighbour.frame);
            neighbour.drawn = neighbour.holder && !neighbour.child.empty() ? neighbour.holder->child(neighbour.child)
                                                                           : neighbour.holder.get();
        }
        if (!neighbour.drawn) continue;
        walk.save();
        for (const platform::Matrix& step : neighbour.steps) walk.transform(step);
        renderer_.render(*neighbour.drawn, walk);
        walk.restore();
    }
    // Full, it stays full until a picture drawn leaves some of what it keeps unused.
    done_ = (walk.complete() && !outOfTime) || walk.outOfRoom();
    if (done_) keptChangesWhenDone_ = canvas_->keptPictureChanges();
    return !done_;
}

}  // namespace app
