#pragma once
// The zoom-shot pattern: the fixed frame actions through which every zoom shot's content
// is bound. A level describes each zoom shot as data for this one mechanism: what its
// room look shows and what each label of its close-up child does.
#include <cstddef>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/level_operations.h"
#include "platform/runtime/clip.h"

namespace engine {

// What a content action works on. The clips are weak handles, so a context kept in a
// handler past the call that got it finds a clip gone rather than dangling.
struct ZoomContext {
    LevelOperations& level;
    int number;                   // the zoom shot N, or the window n for window content
    platform::ClipRef zoomShot;   // m<N> (empty for window content)
    platform::ClipRef closeUp;    // m<N>_1, or in_<n> for window content
    platform::ClipRef roomLook;   // m<N>_2 where the content has one
};

// A name an action looks up when it runs, relative to the clips it works on: the start-up
// content check reads these, so what the content must carry is said once, where it is used.
struct ContentNeed {
    enum class In { ZoomShot, CloseUp, RoomLook } in = In::CloseUp;
    std::vector<std::string> path;    // instance names below that clip
    std::vector<std::string> labels;  // labels the clip at the end of the path carries
};

// One step of content: what it does, and the names it needs to find.
class ContentAction {
public:
    ContentAction() = default;
    ContentAction(std::nullptr_t) {}
    template <class F>
        requires(!std::is_same_v<std::decay_t<F>, ContentAction> && std::is_invocable_v<F&, ZoomContext&>)
    ContentAction(F run, std::vector<ContentNeed> needs = {}) : run_(std::move(run)), needs_(std::move(needs)) {}

    void operator()(ZoomContext& c) const { run_(c); }
    explicit operator bool() const { return bool(run_); }
    const std::vector<ContentNeed>& needs() const { return needs_; }
    // Adds what a step inside this one needs.
    ContentAction& need(const std::vector<ContentNeed>& more) {
        needs_.insert(needs_.end(), more.begin(), more.end());
        return *this;
    }

private:
    std::function<void(ZoomContext&)> run_;
    std::vector<ContentNeed> needs_;
};

namespace needs {
inline ContentNeed closeUpLabel(std::string label) { return {ContentNeed::In::CloseUp, {}, {std::move(label)}}; }
inline ContentNeed closeUpChild(std::string name, std::vector<std::string> labels = {}) {
    return {ContentNeed::In::CloseUp, {std::move(name)}, std::move(labels)};
}
inline ContentNeed roomLookLabel(std::string label) { return {ContentNeed::In::RoomLook, {}, {std::move(label)}}; }
inline ContentNeed roomLookChild(std::string name) { return {ContentNeed::In::RoomLook, {std::move(name)}, {}}; }
inline ContentNeed zoomShotLabel(std::string label) { return {ContentNeed::In::ZoomShot, {}, {std::move(label)}}; }
inline ContentNeed zoomShotChild(std::string name) { return {ContentNeed::In::ZoomShot, {std::move(name)}, {}}; }
}  // namespace needs

using LabelSteps = std::vector<std::pair<std::string, ContentAction>>;

struct ZoomShotContent {
    int number = 0;
    ContentAction roomLook;   // on m<N>'s a1, after it has stopped there
    ContentAction afterLook;  // on m<N>'s a3 (where a room look has its own labels), after it has stopped there
    LabelSteps closeUp;       // the labels of the close-up child m<N>_1
};

// Window content: the labels of in_<n>, bound by the window's frame action.
struct WindowContent {
    int window = 0;
    LabelSteps labels;
};

}  // namespace engine
