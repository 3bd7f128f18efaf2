#pragma once
// The room engine's test bench: the fixture level (tests/fixtures/engine) on a stage, a
// fake app shell that records what the controller asks of it, a level definition built in
// code, and pointer and clock helpers. Paths are relative to the level clip.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/level_controller.h"
#include "platform/headless/fixed_network.h"
#include "platform/headless/headless_services.h"
#include "platform/runtime/record_store.h"
#include "platform/runtime/simulated_ads.h"
#include "shell/shell_state.h"

namespace engine_test {

// The fixture level's sizes.
inline constexpr int kItems = 10;
inline constexpr int kFlags = 20;
inline constexpr int kZoomShots = 3;   // m1, m2 in view 1 (Clip1); m3 in view 2 (Clip2)
inline constexpr int kCopiesItem = 8;  // obj8_1..obj8_3 exist in every close-up and window
inline constexpr int kWindowItem1 = 9;
inline constexpr int kWindowItem2 = 10;

class FakeShell : public engine::ShellAccess {
public:
    FakeShell(platform::Stage& stage, platform::Clip* root, std::filesystem::path dataDir);

    engine::LevelSwitches& switches() override { return switches_; }
    platform::HostServices& services() override { return services_; }
    void playSound(const std::string& name) override;
    void loadInterstitial() override { ++interstitialPreloads; }
    void destroyBanner() override { ++adsDestroyed; }
    void showBanner() override { ++bannersShown; }
    void connectionSoundHook() override { ++soundResets; }
    void openRequestedHint() override { ++hintChecks; }
    void toNextLevel() override { ++levelNextCalls; }
    platform::ClipRef endOfLevelAdClip() const override;
    platform::ClipRef endOfLevelAdInnerClip() const override;
    void dropController(int level) override;

    // What the controller asked for.
    std::vector<std::string> sounds;
    int interstitialPreloads = 0;
    int adsDestroyed = 0;
    int bannersShown = 0;
    int soundResets = 0;
    int hintChecks = 0;
    int levelNextCalls = 0;
    std::vector<int> droppedLevels;
    // Runs on dropController; the fixture ends the controller's registrations there.
    std::function<void(int)> onDrop;

    platform::Lifecycle lifecycle;
    platform::CountingSound sound;
    platform::RecordingBrowser browser;
    platform::FixedNetwork network;
    platform::SimulatedAds ads;
    platform::DebugLog log;
    platform::RecordStore records;
    // The shell's state as the controller left it; the controller reaches it through the
    // same access the real shell gives.
    shell::ShellState state;

private:
    platform::Clip* root_;
    shell::LevelSwitchAccess switches_{state};
    platform::HostServices services_;
};

// Item uses of every kind, from parallel lists: target i has the i-th flag, zoom shot (or
// window) and label of the lists.
using Numbers = std::vector<int>;
using Texts = std::vector<std::string>;
inline Numbers numbers(std::initializer_list<int> values) { return values; }
inline Texts texts(std::initializer_list<const char*> values) { return {values.begin(), values.end()}; }
engine::ItemUseRule zoomShotUse(Numbers flags, Numbers shots, Texts labels);
engine::ItemUseRule roomViewUse(Numbers flags, Numbers shots, Texts labels, Numbers views);
engine::ItemUseRule multiCopyUse(Numbers flags, const std::string& markerPrefix, Numbers shots, Texts labels,
                                 int completionFlag);
engine::ItemUseRule subTargetUse(Numbers flags, Numbers shots, Texts labels, Texts subTargetLabels);
engine::ItemUseRule placementUse(Numbers flags, Numbers shots, Texts labels, Numbers completionFlags,
                                 Numbers groupFlags);
engine::ItemUseRule windowUse(Numbers flags, Numbers windows, Texts labels);
engine::ItemUseRule zoomOrWindowUse(Numbers windowFlags, Numbers windows, Texts windowLabels, Numbers zoomFlags,
                                    Numbers shots, Texts zoomLabels);
engine::ItemUseRule repeatableZoomUse(Numbers flags, Numbers shots, Texts labels);
engine::ItemUseRule repeatableWindowUse(Numbers flags, Numbers windows, Texts labels);

// Content whose close-up child (or window content) rests at a1 whatever the flags, with its
// sub-targets s_<item> at a1, offering `offered` there; played on, a2 closes the input gate and a3 stops, opens it again and
// offers `prizes`.
engine::LabelSteps restingLabels(std::vector<int> offered = {}, std::vector<int> prizes = {});
engine::ZoomShotContent restingSpot(int zoomShot, std::vector<int> offered = {}, std::vector<int> prizes = {});
engine::WindowContent restingWindow(int window, std::vector<int> offered = {}, std::vector<int> prizes = {});

// The fixture level's tables: no item has a use, no completion rules, windows 1 and 2
// opened by items 9 and 10 with empty pick-up rules, all items single-copy.
engine::LevelDefinition fixtureDefinition();

class EngineFixture : public ::testing::Test {
public:
    EngineFixture();
    ~EngineFixture() override;

    // Creates the controller on the level clip (the play page's action runs).
    void start(engine::LevelContent content = {});
    // start, then the play page's new game: the level clip shows room view a1.
    void startNewGame(engine::LevelContent content = {});

    // Pointer input at stage points, run as the platform runs it.
    void press(platform::Point p);
    void move(platform::Point p);
    void release(platform::Point p);
    void tapAt(platform::Point p);
    // Taps the middle of the clip's bounds; fails the test if another clip would get it.
    void tap(const std::string& path);
    // Presses an icon's slot, drags to `to`, lets the proxy catch up, releases there.
    void drag(int slot, platform::Point to, int followFrames = 8);
    // Opens zoom shot N of the view shown.
    void openZoomShot(int zoomShot);
    // The player holds these single-copy items, slot 0 first.
    void hold(std::initializer_list<int> items);

    void frames(int count);
    void wait(double ms);
    // Runs code as a handler would, so the frame actions it queues run right after it.
    void handler(const std::function<void()>& fn);

    platform::Clip* clip(const std::string& path) const;
    platform::Clip* level() const { return levelClip_; }
    platform::Clip* icon(int item) const;
    platform::Clip* proxy() const { return clip("called"); }
    platform::Clip* window() const { return clip("IN_WIN_PAN"); }
    platform::Clip* closeUp(int zoomShot) const;  // m<N>_1 in whichever view holds m<N>
    // The middle of a clip's bounds on stage, and of slot nn<k> where the panel is now.
    platform::Point centreOf(const std::string& path) const;
    platform::Point slotPoint(int slot) const;
    bool gateOpen() const;
    engine::LevelController& game() { return *controller_; }
    const engine::LevelController& game() const { return *controller_; }

    platform::Library& library_;
    platform::Stage stage;
    std::shared_ptr<platform::Clip> rootClip;
    std::filesystem::path dataDir;
    FakeShell shell;
    engine::LevelDefinition def;

private:
    platform::Clip* levelClip_ = nullptr;
    std::unique_ptr<engine::LevelController> controller_;
    std::vector<std::unique_ptr<engine::LevelController>> dropped_;
};

}  // namespace engine_test
