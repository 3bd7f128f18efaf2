/*
 * Drives the window clip by label and frame: openFor sends it to the frame of the pressed item's
 * window, and the label actions bound by arm then stop it and bind the content of its inner clip.
 * The frame number serves as the window number throughout and indexes the level's window tables,
 * whose entry 0 is not used. After a pick-up, removeItemOnceEmptied compares the open window's
 * rule with the recorded pick-ups.
 */
#include "engine/inspection_window.h"

#include <algorithm>
#include <cstdlib>

#include "engine/content_binding.h"
#include "platform/runtime/label_binding.h"

namespace engine {

using platform::PointerEvent;

namespace {

constexpr const char* kEmpty = "empty";
constexpr const char* kWindowClip = "IN_WIN_PAN";

// A copy entry "<item>_<copy>" of a window pick-up rule.
bool copyTaken(const LevelState& state, const std::string& entry) {
    // "7_2" is copy 2 of item 7: the first atoi stops at the underscore, the second starts after
    // it.
    std::size_t underscore = entry.find('_');
    if (underscore == std::string::npos) return false;
    return state.copyTaken(std::atoi(entry.c_str()), std::atoi(entry.c_str() + underscore + 1));
}

int itemNumber(const Value& v) { return v.isText() ? std::atoi(v.asText().c_str()) : int(v.asNumber()); }

}  // namespace

// The content is kept by reference, so the vector must outlive this object.
InspectionWindow::InspectionWindow(const LevelParts& parts, const std::vector<WindowContent>& content)
    : LevelComponent(parts), content_(content) {}

void InspectionWindow::clear() {
    if (platform::Clip* window = levelClip_.child(kWindowClip)) window->gotoAndStop(kEmpty);
}

void InspectionWindow::arm() {
    window_ = levelClip_.child(kWindowClip);
    platform::LabelActions actions;
    for (int n = 1; n <= definition_.windows(); ++n)
        actions.push_back({"a" + std::to_string(n), [this, n] { showWindow(n); }});
    platform::bindLabels(window_.get(), owner_, actions);
}

// Until arm has stored the clip it is looked up in the level, and a missing clip counts as empty.
bool InspectionWindow::empty() const {
    platform::Clip* window = window_.get();
    if (!window) window = levelClip_.child(kWindowClip);
    return !window || window->currentLabel() == kEmpty;
}

bool InspectionWindow::itemGone() const {
    if (empty()) return false;
    int w = window_.currentFrame();
    if (w < 1 || w >= int(definition_.windowItems.size())) return false;
    return !state_.holds(definition_.windowItems[w]);
}

const WindowContent* InspectionWindow::content(int window) const {
    for (const auto& w : content_)
        if (w.window == window) return &w;
    return nullptr;
}

void InspectionWindow::showWindow(int n) {
    platform::Clip* window = window_.get();
    if (!window) return;
    window->gotoAndStop("a" + std::to_string(n));
    const WindowContent* shown = content(n);
    // The handle is captured instead of the raw pointer, so each context is built from whatever
    // the handle yields at that moment.
    platform::ClipRef inner = window->child("in_" + std::to_string(n));
    if (!shown || !inner) return;
    bindContentLabels(inner.get(), owner_, shown->labels,
                      [this, n, inner] { return ZoomContext{level_, n, {}, inner.get(), {}}; });
}

// The record of the last press is reset first, so a refused press leaves 0 and false behind.
bool InspectionWindow::openFor(int item) {
    openedByPress_ = false;
    openedWindow_ = 0;
    platform::Clip* window = window_.get();
    if (!window || shell().switches().homeConfirmOpen()) return false;
    for (int w = 1; w <= definition_.windows() && w < int(definition_.windowItems.size()); ++w) {
        if (definition_.windowItems[w] != item) continue;
        // Another open window is not replaced: if the item belongs to window 2 while frame 3
        // shows, the press opens nothing. If frame 2 shows already, it is kept and the close
        // button appears again.
        if (!empty() && window->currentFrame() != w) continue;
        openedByPress_ = true;
        openedWindow_ = w;
        window->gotoAndStop(w);
        if (platform::Clip* close = levelClip_.child("CloseBtn")) close->setVisible(true);
        return true;
    }
    return false;
}

void InspectionWindow::close(PointerEvent&) {
    openedByPress_ = false;
    openedWindow_ = 0;
    if (platform::Clip* close = levelClip_.child("CloseBtn")) close->setVisible(false);
    window_.gotoAndStop(kEmpty);
}

// Call this after the pick-up has been recorded. With kinds {0, 2} and values {4, "7_2"}, item 4
// and copy 2 of item 7 must both be taken, giving 2 of 2.
void InspectionWindow::removeItemOnceEmptied() {
    if (empty()) return;
    int w = window_.currentFrame();
    if (w < 1 || w >= int(definition_.windowPickUps.size())) return;
    const WindowRule& rule = definition_.windowPickUps[w];
    std::size_t satisfied = 0;
    for (std::size_t i = 0; i < rule.kinds.size() && i < rule.values.size(); ++i) {
        if (rule.kinds[i] == 0)
            satisfied += state_.taken(itemNumber(rule.values[i])) ? 1 : 0;
        else if (rule.kinds[i] == 2)
            satisfied += copyTaken(state_, rule.values[i].asText()) ? 1 : 0;
        // Entries of any other kind are never satisfied.
    }
    // An empty rule would match 0 of 0, so the first test keeps its item in the inventory.
    if (satisfied != 0 && satisfied == rule.kinds.size()) level_.removeItem(definition_.windowItems[w]);
}

}  // namespace engine
