/*
 * Runs a real app shell on a stage built from the fixture library, with one small level
 * definition, so that tests can drive it by taps and frames. The shell calls back into the bench
 * for a level controller and owns the result, while the bench keeps only a plain pointer to the
 * newest one. startApp has to come before enterLevel; startNewGame does both.
 */
#include "shell_bench.h"

#include "test_support.h"

namespace shell_bench {

engine::LevelDefinition doorLevelDefinition() {
    engine::LevelDefinition d;
    d.level = 1;
    d.recordName = "Tarnwick-01";
    d.views = 2;
    d.zoomShots = 26;
    d.items = 10;
    d.flags = 40;
    d.spotRanges = {{0, 0}, {1, 26}, {1, 0}};
    d.arrows = {{}, {}, {0, 1, 0, 0, 0}, {0, 0, 1, 0, 0}};
    d.arrowTargets = {{}, {}, {"", "a2", "", "", ""}, {"", "", "a1", "", ""}};
    // Sized items + 1 so that item numbers index directly: 10 items give 11 entries, with index 0
    // as a spare.
    d.copies.assign(d.items + 1, 1);
    d.uses.assign(d.items + 1, std::nullopt);
    d.completion.assign(d.zoomShots + 1, {});
    d.windowItems = {0, 9, 10};
    d.windowPickUps = {{}, {}, {}};
    return d;
}

ShellBench::ShellBench()
    : library(test_support::engineFixtureLibrary()),
      stage(library),
      ads(stage, lifecycle, platform::AdMode::Unsupported),
      dataDir(test_support::freshDataDir("shell_bench")),
      records(dataDir),
      services{stage, lifecycle, sound, browser, network, ads, records, log},
      root(stage.instantiate("DoorShellRoot", "root")),
      def(doorLevelDefinition()) {
    // Lifecycle callbacks run through stage.invoke. The app is made last, once the services, root
    // and definition it uses exist.
    lifecycle.setDeliver([this](const std::function<void()>& fn) { stage.invoke(fn); });
    app = makeApp();
}

std::unique_ptr<shell::AppShell> ShellBench::makeApp() {
    return std::make_unique<shell::AppShell>(services, root, [this](int, platform::Clip* levelClip, engine::ShellAccess& shell) {
        auto controller = std::make_unique<engine::LevelController>(def, content(), levelClip, shell);
        // Taken before the move below, which leaves controller empty.
        latest_ = controller.get();
        return std::unique_ptr<engine::LevelInterface>(std::move(controller));
    }, settings);
}

ShellBench::~ShellBench() {
    // The app goes first, while the services and root it works with are still alive. The error
    // code keeps a failed removal from throwing out of the destructor.
    app.reset();
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
}

void ShellBench::startApp(platform::AdMode mode) {
    ads.setMode(mode);
    stage.setRoot(root);
    handler([this] { app->addedToStage(); });
    handler([this] { root->gotoAndStop("a4"); });
}

// Only the app and its root are replaced; records and the data directory stay, so the new app
// starts on what the old one saved.
void ShellBench::restart(platform::AdMode mode) {
    app.reset();
    root = stage.instantiate("DoorShellRoot", "root");
    app = makeApp();
    startApp(mode);
}

void ShellBench::enterLevel() {
    tap("L1");
    ASSERT_EQ(screen(), "a5");
    ASSERT_NE(game(), nullptr);
}

void ShellBench::startNewGame(platform::AdMode mode) {
    startApp(mode);
    enterLevel();
    tap("level.Play_level");
    ASSERT_EQ(clip("level")->currentLabel(), "a1");
}

void ShellBench::tap(const std::string& path) {
    platform::Clip* target = clip(path);
    if (!target) {
        ADD_FAILURE() << "no clip " << path;
        return;
    }
    // The tap lands in the middle of the bounds: x 100 and width 40 give 120. A clip covered there
    // is reported as a failure, but the press is still sent.
    platform::Rect b = target->stageBounds();
    platform::Point p{b.x + b.w / 2, b.y + b.h / 2};
    if (!test_support::within(stage.eventTarget(p), target)) ADD_FAILURE() << path << " does not get a tap at its middle";
    stage.pointerPress(p);
    stage.pointerRelease(p);
}

// The condition is checked before each frame and once more after the last, so a limit of 0 still
// checks it once.
bool ShellBench::runUntil(const std::function<bool()>& condition, int limit) {
    for (int i = 0; i < limit; ++i) {
        if (condition()) return true;
        frames(1);
    }
    return condition();
}

platform::Clip* ShellBench::clip(const std::string& path) const {
    const std::string levelPath = "StartGameMc.MainGameMc1";
    if (path == "level") return root->find(levelPath);
    // Dropping five characters keeps the dot: "level.Play_level" becomes
    // "StartGameMc.MainGameMc1.Play_level".
    if (path.rfind("level.", 0) == 0) return root->find(levelPath + path.substr(5));
    return root->find(path);
}

// latest_ may outlive its controller, so it is handed out only while the shell reports one.
engine::LevelController* ShellBench::game() const {
    auto in = app->query("controller", {});
    return in && *in != "0" ? latest_ : nullptr;
}

}  // namespace shell_bench
