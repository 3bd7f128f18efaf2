#pragma once
// A level controller under the real app shell: the door bench of tests/fixtures/engine
// (door.json) run by shell::AppShell from the level-select page, with a network whose
// interface list the test writes. For what only the shell and the controller together
// show: leaving for the level-select page, the walkthrough address, the end-of-level ad
// clip and both routes to the final page.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/exit_door.h"
#include "engine/level_controller.h"
#include "platform/headless/headless_services.h"
#include "platform/runtime/record_store.h"
#include "platform/runtime/simulated_ads.h"
#include "shell/app_shell.h"

namespace shell_bench {

class ScriptedNetwork : public platform::NetworkService {
public:
    bool supported() const override { return offersList; }
    std::vector<platform::NetworkInterfaceInfo> interfaces() const override { return links; }
    // Sends a network-change notification with the list as it now stands.
    void change() { notifyChanged(); }
    void connect(bool up) {
        links = {{"lo", false}, {"wlan0", up}};
        change();
    }

    bool offersList = true;
    std::vector<platform::NetworkInterfaceInfo> links{{"lo", false}, {"wlan0", true}};
};

// The bench level's tables: view 1 (frame 2) holds the doors m12, m19 and m26 and turns
// right to view 2 (frame 3), which turns left back; 40 flags, 10 items, no item uses.
engine::LevelDefinition doorLevelDefinition();

class ShellBench : public ::testing::Test {
protected:
    ShellBench();
    ~ShellBench() override;

    // The application on the display, then the level-select page.
    void startApp(platform::AdMode ads = platform::AdMode::Unsupported);
    // From the level-select page into level 1: a fresh controller on its start page.
    void enterLevel();
    // startApp and enterLevel, then new game: room view a1.
    void startNewGame(platform::AdMode ads = platform::AdMode::Unsupported);
    // The application ends and starts again on the same records, at the level-select page.
    void restart(platform::AdMode ads = platform::AdMode::Unsupported);

    void tap(const std::string& path);
    void frames(int count) { stage.runFrames(count); }
    void wait(double ms) { stage.advanceBy(ms); }
    void handler(const std::function<void()>& fn) { stage.invoke(fn); }
    // Runs frame passes until the condition holds; false after `limit` passes.
    bool runUntil(const std::function<bool()>& condition, int limit = 300);

    // From the root; a leading "level" stands for the level clip.
    platform::Clip* clip(const std::string& path) const;
    std::string screen() const { return root->currentLabel(); }
    bool gateOpen() const { return root->mouseEnabled() && root->mouseChildren(); }
    shell::ShellState& switches() { return app->state(); }
    // The controller in use, or null once the shell has dropped it.
    engine::LevelController* game() const;
    platform::Record& record() { return records.open(def.recordName); }

    platform::Library& library;
    platform::Stage stage;
    platform::Lifecycle lifecycle;
    platform::CountingSound sound;
    platform::RecordingBrowser browser;
    ScriptedNetwork network;
    platform::SimulatedAds ads;
    platform::DebugLog log;
    std::filesystem::path dataDir;
    platform::RecordStore records;
    platform::HostServices services;
    std::shared_ptr<platform::Clip> root;
    engine::LevelDefinition def;
    // What every controller the shell creates is given.
    std::function<engine::LevelContent()> content = [] { return engine::LevelContent{}; };
    // What the shell is made with, at the start and on every restart: the bench's one level,
    // with the walkthrough address the build sets for level 1.
    shell::ShellSettings settings{{shell::builtLevelSettings(1)}};
    std::unique_ptr<shell::AppShell> app;

private:
    std::unique_ptr<shell::AppShell> makeApp();

    engine::LevelController* latest_ = nullptr;
};

}  // namespace shell_bench
