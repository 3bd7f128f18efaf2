// The inspection window: a magnified view of a window item, opened by pressing its icon
// and closed by its close button; its content follows the close-up pattern, and picking
// up everything found inside lets the window item leave the inventory.
#include <algorithm>
#include <cstdlib>

#include "engine/level_controller.h"
#include "platform/label_binding.h"

namespace engine {

using platform::PointerEvent;

namespace {

constexpr const char* kEmpty = "empty";

// A copy entry "<item>_<copy>" of a window pick-up rule.
bool copyTaken(const std::vector<std::vector<int>>& marks, const std::string& entry) {
    std::size_t underscore = entry.find('_');
    if (underscore == std::string::npos) return false;
    int item = std::atoi(entry.c_str());
    int copy = std::atoi(entry.c_str() + underscore + 1);
    return item >= 1 && item < int(marks.size()) && copy >= 1 && copy < int(marks[item].size()) &&
           marks[item][copy] == 1;
}

int itemNumber(const Value& v) { return v.isText() ? std::atoi(v.asText().c_str()) : int(v.asNumber()); }

}  // namespace

bool LevelController::windowEmpty() const {
    platform::Clip* window = GME_IW_CLIP.get();
    if (!window) window = GAME_LEVEL.child("IN_WIN_PAN");
    return !window || window->currentLabel() == kEmpty;
}

bool LevelController::windowItemGone() const {
    if (windowEmpty()) return false;
    int w = GME_IW_CLIP.currentFrame();
    if (w < 1 || w >= int(definition_.windowItems.size())) return false;
    return std::find(state_.heldItems.begin(), state_.heldItems.end(), definition_.windowItems[w]) == state_.heldItems.end();
}

const WindowContent* LevelController::windowContent(int window) const {
    for (const auto& w : content_.windows)
        if (w.window == window) return &w;
    return nullptr;
}

void LevelController::IN_WIN_PAN_FUN() {
    platform::LabelActions actions;
    for (int n = 1; n <= definition_.windows(); ++n)
        actions.push_back({"a" + std::to_string(n), [this, n] { IN_WIN_FUN(n); }});
    platform::bindLabels(GME_IW_CLIP.get(), owner_, actions);
}

void LevelController::IN_WIN_FUN(int n) {
    platform::Clip* window = GME_IW_CLIP.get();
    if (!window) return;
    window->gotoAndStop("a" + std::to_string(n));
    const WindowContent* content = windowContent(n);
    platform::ClipRef inner = window->child("in_" + std::to_string(n));
    if (!content || !inner) return;
    bindContentLabels(inner.get(), content->labels,
                      [this, n, inner] { return ZoomContext{*this, n, {}, inner.get(), {}}; });
}

bool LevelController::openWindowFor(int item) {
    GME_IN_WIN_PRESSED = false;
    GME_IN_WIN_NUM = 0;
    platform::Clip* window = GME_IW_CLIP.get();
    if (!window || shell().switches().HOME_PRESSED) return false;
    for (int w = 1; w <= definition_.windows() && w < int(definition_.windowItems.size()); ++w) {
        if (definition_.windowItems[w] != item) continue;
        if (!windowEmpty() && window->currentFrame() != w) continue;
        GME_IN_WIN_PRESSED = true;
        GME_IN_WIN_NUM = w;
        window->gotoAndStop(w);
        if (platform::Clip* close = GAME_LEVEL.child("CloseBtn")) close->setVisible(true);
        return true;
    }
    return false;
}

void LevelController::CLOSE_BTN_FUN(PointerEvent&) {
    GME_IN_WIN_PRESSED = false;
    GME_IN_WIN_NUM = 0;
    if (platform::Clip* close = GAME_LEVEL.child("CloseBtn")) close->setVisible(false);
    GME_IW_CLIP.gotoAndStop(kEmpty);
}

void LevelController::IN_WIN_OBJ_FUN() {
    if (windowEmpty()) return;
    int w = GME_IW_CLIP.currentFrame();
    if (w < 1 || w >= int(definition_.windowPickUps.size())) return;
    const WindowRule& rule = definition_.windowPickUps[w];
    std::size_t satisfied = 0;
    for (std::size_t i = 0; i < rule.kinds.size() && i < rule.values.size(); ++i) {
        if (rule.kinds[i] == 0)
            satisfied += taken(itemNumber(rule.values[i])) ? 1 : 0;
        else if (rule.kinds[i] == 2)
            satisfied += copyTaken(state_.pickUpMarks, rule.values[i].asText()) ? 1 : 0;
        // Entries of any other kind are never satisfied.
    }
    if (satisfied != 0 && satisfied == rule.kinds.size()) OBJECT_SPLICE_FUN(definition_.windowItems[w]);
}

}  // namespace engine
