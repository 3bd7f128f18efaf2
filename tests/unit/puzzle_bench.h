#pragma once
// The puzzles' test bench: one test level per game level (tests/fixtures/engine/puzzles.json)
// whose only room view holds that level's puzzle zoom shots m<N>, each with a close-up
// child of the puzzle's label form. A real level controller runs it over the engine
// fixture's fake shell; taps go through the stage, so the input gate is felt.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/level_controller.h"
#include "engine_fixture.h"

namespace puzzle_test {

inline constexpr int kItems = 26;
inline constexpr int kFlags = 45;
inline constexpr int kZoomShots = 28;

// The middle of a clip's visible bounds on the stage, where a tap lands.
platform::Point middle(const platform::Clip* c);

class PuzzleBench {
public:
    // The level's test clip with these zoom shots' content, on a new game in its room view.
    PuzzleBench(int level, std::vector<engine::ZoomShotContent> zoomShots);
    ~PuzzleBench();
    PuzzleBench(const PuzzleBench&) = delete;
    PuzzleBench& operator=(const PuzzleBench&) = delete;

    engine::LevelController& game() { return *controller_; }
    platform::Stage& stage() { return stage_; }

    platform::Clip* spot(int zoomShot) const;     // m<N> in the room view
    platform::Clip* closeUp(int zoomShot) const;  // m<N>_1
    platform::Clip* roomLook(int zoomShot) const; // m<N>_2 (levels 1 and 2)
    // A child of the close-up: c<k>, m<k>, clickmc, obj<item>_0, a1 ...
    platform::Clip* part(int zoomShot, const std::string& name) const;
    platform::Clip* icon(int item) const;
    // The current frame of a close-up child, or 0 when it is not there.
    int frameOf(int zoomShot, const std::string& part) const;
    // The close-up's current label, or "(closed)" when the zoom shot is not open.
    std::string label(int zoomShot) const;

    // Opens zoom shot N from the room view.
    void open(int zoomShot);
    // The Down arrow.
    void down();
    // A tap at the middle of the clip, as the player gives it. Fails the test when another
    // clip would get it while input is open.
    void tap(platform::Clip* clip);
    void tap(int zoomShot, const std::string& part) { tap(this->part(zoomShot, part)); }
    // A press on one clip's middle, moved to another's and released there.
    void drag(platform::Clip* from, platform::Clip* to);
    void drag(int zoomShot, const std::string& from, const std::string& to) {
        drag(part(zoomShot, from), part(zoomShot, to));
    }
    // `count` taps, each after the input hold that the previous one started.
    void tapEach(int zoomShot, const std::string& part, int count, double pauseMs);
    void wait(double ms);
    // Runs code as a handler, so frame actions it queues run right after it.
    void handler(const std::function<void()>& fn);

    bool gateOpen() const;
    void setFlags(const std::vector<int>& flags);
    // Puts items into the inventory, newest first, as pick-ups would have.
    void hold(const std::vector<int>& items);
    bool held(int item) const;
    // Whether the pick-up child obj<item>_0 of the close-up is offered (tappable).
    bool offered(int zoomShot, int item) const;

private:
    engine::LevelDefinition definition_;
    platform::Stage stage_;
    std::shared_ptr<platform::Clip> root_;
    std::filesystem::path dataDir_;
    engine_test::FakeShell shell_;
    platform::Clip* levelClip_ = nullptr;
    std::unique_ptr<engine::LevelController> controller_;
};

}  // namespace puzzle_test
