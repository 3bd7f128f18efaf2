#pragma once
// While the game idles, the pictures of the screens one tap away are drawn ahead into the
// host canvas's kept pictures: the walls to either side, the close-ups of the view shown,
// the inspection window's pages. Turning or opening a close-up then paints what is kept
// instead of drawing it afresh. The work comes in slices that end at a deadline, so an
// idle frame stays short and input waits at most one slice.
//
// The screens are drawn from stand-in clips built from the content in their authored state,
// off the stage, with no frame actions: the game never sees them. Where the real screen
// differs (an opened drawer), those parts are drawn when they come, as before.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/session.h"
#include "platform/render/canvas.h"
#include "platform/render/renderer.h"

namespace app {

class ViewWarming {
public:
    using Clock = std::chrono::steady_clock;
    // Up to this much of an idle frame goes to warming.
    static constexpr std::chrono::microseconds kSlice{2000};

    explicit ViewWarming(Session& session) : session_(session) {}

    // A picture was drawn on `canvas`, the host's; warming keeps its pictures there. The
    // canvas must outlive the warming or be replaced by the next call.
    void drewOn(platform::Canvas& canvas);
    // Spends idle time until `deadline` (a slice from now if not given); true while
    // something is left to keep.
    bool warm(Clock::time_point deadline);
    bool warm() { return warm(Clock::now() + kSlice); }

private:
    // One screen to keep: a stand-in clip of `symbol` at `frame` (or its child `child` there),
    // drawn under the transforms of the real clips it stands for. Built when first walked.
    struct Neighbour {
        const platform::Symbol* symbol = nullptr;
        int frame = 1;
        std::string child;
        std::vector<platform::Matrix> steps;  // root first, as the renderer applies them
        std::shared_ptr<platform::Clip> holder;
        const platform::Clip* drawn = nullptr;
    };
    // What the screen shown offers: when it changes, so do its neighbours.
    std::uint64_t signature() const;
    void plan();

    Session& session_;
    platform::Renderer renderer_;
    platform::Canvas* canvas_ = nullptr;
    std::vector<Neighbour> neighbours_;
    std::uint64_t planned_ = 0;
    bool done_ = false;
    // The canvas's kept-picture changes when warming last ended: a picture drawn since that
    // made or dropped none leaves nothing new to keep.
    std::optional<std::uint64_t> keptChangesWhenDone_;
};

}  // namespace app
