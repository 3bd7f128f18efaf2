/*
 * Builds the bench that engine tests play on: a shell that logs the controller's requests, rules
 * and tables made in code, and a fixture that puts a real controller on the fixture level's clips.
 * A test adjusts the definition if it needs to, starts the controller with its content, then
 * drives it through pointer, frame and clock calls that all go to one shared stage. The controller
 * answers through the clips, its own state and the shell's logs, which the test then reads. Since
 * the controller exists only after a start, helpers that reach into its state need that call
 * first.
 */
#include "engine_fixture.h"

#include "engine/content_steps.h"
#include "test_support.h"

namespace engine_test {

using engine::List;
using engine::Value;

// ---- fake shell ----

FakeShell::FakeShell(platform::Stage& stage, platform::Clip* root, std::filesystem::path dataDir)
    : ads(stage, lifecycle, platform::AdMode::Fill),
      records(std::move(dataDir)),
      root_(root),
      services_{stage, lifecycle, sound, browser, network, ads, records, log} {
    // Lifecycle callbacks run inside stage.invoke, the same route handler() takes, so frame
    // actions they queue are run as after pointer input. The stage is captured by reference and
    // has to outlive this shell.
    lifecycle.setDeliver([&stage](const std::function<void()>& fn) { stage.invoke(fn); });
}

void FakeShell::playSound(const std::string& name) {
    sounds.push_back(name);
    sound.play(name);
}

platform::ClipRef FakeShell::endOfLevelAdClip() const { return root_->child("nMc"); }

// Null when either the ad clip or its inner clip is absent, so a caller can ask at any time.
platform::ClipRef FakeShell::endOfLevelAdInnerClip() const {
    platform::Clip* ad = root_->child("nMc");
    return ad ? ad->child("ins") : nullptr;
}

// The level is logged before the hook runs, so the log holds the drop even when no hook is set.
void FakeShell::dropController(int level) {
    droppedLevels.push_back(level);
    if (onDrop) onDrop(level);
}

// ---- item uses ----

namespace {

using Kind = engine::ItemUseRule::Kind;

// The flags decide how many targets there are. A missing place becomes 0 and a missing label an
// empty string, while surplus entries are ignored: flags {4, 5} with places {2} give targets at
// places 2 and 0.
std::vector<engine::UseTarget> targets(const Numbers& flags, const Numbers& places, const Texts& labels,
                                       bool inWindows = false) {
    std::vector<engine::UseTarget> out;
    for (std::size_t i = 0; i < flags.size(); ++i) {
        engine::UseTarget t;
        t.flag = flags[i];
        (inWindows ? t.window : t.zoomShot) = i < places.size() ? places[i] : 0;
        t.label = i < labels.size() ? labels[i] : "";
        out.push_back(t);
    }
    return out;
}

engine::ItemUseRule rule(Kind kind, std::vector<engine::UseTarget> on, bool repeatable = false) {
    engine::ItemUseRule r;
    r.kind = kind;
    r.targets = std::move(on);
    r.repeatable = repeatable;
    return r;
}

}  // namespace

engine::ItemUseRule zoomShotUse(Numbers flags, Numbers shots, Texts labels) {
    return rule(Kind::ZoomShot, targets(flags, shots, labels));
}

engine::ItemUseRule roomViewUse(Numbers flags, Numbers shots, Texts labels, Numbers views) {
    engine::ItemUseRule r = rule(Kind::RoomView, targets(flags, shots, labels));
    // Stops at the shorter list, so targets without a matching view keep the default one.
    for (std::size_t i = 0; i < r.targets.size() && i < views.size(); ++i) r.targets[i].view = views[i];
    return r;
}

engine::ItemUseRule multiCopyUse(Numbers flags, const std::string& markerPrefix, Numbers shots, Texts labels,
                                 int completionFlag) {
    engine::ItemUseRule r = rule(Kind::SeveralCopies, targets(flags, shots, labels));
    r.markerPrefix = markerPrefix;
    r.completionFlag = completionFlag;
    return r;
}

engine::ItemUseRule subTargetUse(Numbers flags, Numbers shots, Texts labels, Texts subTargetLabels) {
    engine::ItemUseRule r = rule(Kind::SubTarget, targets(flags, shots, labels));
    for (std::size_t i = 0; i < r.targets.size() && i < subTargetLabels.size(); ++i)
        r.targets[i].subTargetLabel = subTargetLabels[i];
    return r;
}

engine::ItemUseRule placementUse(Numbers flags, Numbers shots, Texts labels, Numbers completionFlags,
                                 Numbers groupFlags) {
    engine::ItemUseRule r = rule(Kind::Placement, targets(flags, shots, labels));
    for (std::size_t i = 0; i < r.targets.size() && i < completionFlags.size(); ++i)
        r.targets[i].completionFlag = completionFlags[i];
    // Group flags belong to the rule as a whole, so unlike the completion flags they are not
    // matched to targets by position.
    r.groupFlags = groupFlags;
    return r;
}

engine::ItemUseRule windowUse(Numbers flags, Numbers windows, Texts labels) {
    return rule(Kind::Window, targets(flags, windows, labels, true));
}

engine::ItemUseRule zoomOrWindowUse(Numbers windowFlags, Numbers windows, Texts windowLabels, Numbers zoomFlags,
                                    Numbers shots, Texts zoomLabels) {
    // Zoom shot and window targets stay in separate lists, so the two groups may differ in length.
    engine::ItemUseRule r = rule(Kind::ZoomShotOrWindow, targets(zoomFlags, shots, zoomLabels));
    r.windowTargets = targets(windowFlags, windows, windowLabels, true);
    return r;
}

engine::ItemUseRule repeatableZoomUse(Numbers flags, Numbers shots, Texts labels) {
    return rule(Kind::ZoomShot, targets(flags, shots, labels), true);
}

engine::ItemUseRule repeatableWindowUse(Numbers flags, Numbers windows, Texts labels) {
    return rule(Kind::Window, targets(flags, windows, labels, true), true);
}

// ---- content ----

engine::LabelSteps restingLabels(std::vector<int> offered, std::vector<int> prizes) {
    using namespace engine::steps;
    // A close-up need not have a sub-target for every item; numbers without an s_ clip are passed
    // over.
    auto subTargetsRest = [](engine::ZoomContext& c) {
        for (int item = 1; item <= kItems; ++item)
            if (platform::Clip* sub = c.closeUp.child("s_" + std::to_string(item))) sub->gotoAndStop("a1");
    };
    return {{"a1", all({stopOn("a1"), subTargetsRest, offer(std::move(offered))})},
            {"a2", gateClosed()},
            {"a3", endLabel("a3", std::move(prizes))}};
}

engine::ZoomShotContent restingSpot(int zoomShot, std::vector<int> offered, std::vector<int> prizes) {
    engine::ZoomShotContent z;
    z.number = zoomShot;
    z.closeUp = restingLabels(std::move(offered), std::move(prizes));
    return z;
}

engine::WindowContent restingWindow(int window, std::vector<int> offered, std::vector<int> prizes) {
    return {window, restingLabels(std::move(offered), std::move(prizes))};
}

engine::LevelDefinition fixtureDefinition() {
    engine::LevelDefinition d;
    d.level = 1;
    d.recordName = "Fixture-01";
    d.views = 2;
    d.zoomShots = kZoomShots;
    d.items = kItems;
    d.flags = kFlags;
    // Indexed by view, with entry 0 as filler: view 1 holds zoom shots 1 to 2 and view 2 holds
    // only 3.
    d.spotRanges = {{0, 0}, {1, 2}, {3, 3}};
    // View 1 turns right to view 2, view 2 left to view 1.
    d.arrows = {{}, {}, {0, 1, 0, 0, 0}, {0, 0, 1, 0, 0}};
    // Each label sits at the same position as its arrow's 1 in the table above: view 1 has
    // position 1 set and leads to a2, view 2 has position 2 set and leads to a1.
    d.arrowTargets = {{}, {}, {"", "a2", "", "", ""}, {"", "", "a1", "", ""}};
    // One entry more than there are items, so that item numbers from 1 to 10 index directly and
    // entry 0 is unused.
    d.copies.assign(kItems + 1, 1);
    d.uses.assign(kItems + 1, std::nullopt);
    d.completion.assign(kZoomShots + 1, {});
    d.windowItems = {0, kWindowItem1, kWindowItem2};
    d.windowPickUps = {{}, {}, {}};
    return d;
}

// ---- fixture ----

EngineFixture::EngineFixture()
    : library_(test_support::engineFixtureLibrary()),
      stage(library_),
      rootClip(stage.instantiate("FixtureRoot", "root")),
      dataDir(test_support::freshDataDir("engine_fixture")),
      shell(stage, rootClip.get(), dataDir),
      def(fixtureDefinition()) {
    stage.setRoot(rootClip);
    levelClip_ = rootClip->find("StartGameMc.MainGameMc1");
    // The end-of-level ad clip rests at a1 until a level ends, as the shell keeps it.
    rootClip->child("nMc")->gotoAndStop("a1");
    // As the shell does: registrations end now, the object goes after the handler.
    shell.onDrop = [this](int) {
        if (!controller_) return;
        controller_->owner().revokeAll();
        // The controller is parked, not destroyed, because the call that got here may have come
        // from one of its own methods. It stays in dropped_ until teardown; controller_ is null
        // from here on, so a second drop does nothing and game() needs a new start.
        dropped_.push_back(std::move(controller_));
    };
}

EngineFixture::~EngineFixture() {
    // Both the live and the parked controllers go before their data folder is deleted.
    controller_.reset();
    dropped_.clear();
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(dataDir, ec);
}

void EngineFixture::start(engine::LevelContent content) {
    // On a repeated start the new controller is constructed first, and the old one is destroyed by
    // the assignment.
    handler([&] { controller_ = std::make_unique<engine::LevelController>(def, std::move(content), levelClip_, shell); });
}

void EngineFixture::startNewGame(engine::LevelContent content) {
    start(std::move(content));
    tap("Play_level");
}

void EngineFixture::press(platform::Point p) { stage.pointerPress(p); }
void EngineFixture::move(platform::Point p) { stage.pointerMove(p); }
void EngineFixture::release(platform::Point p) { stage.pointerRelease(p); }

void EngineFixture::tapAt(platform::Point p) {
    press(p);
    release(p);
}

void EngineFixture::tap(const std::string& path) {
    platform::Clip* target = clip(path);
    // A missing clip ends the tap here, whereas a clip covered by another fails the test but still
    // lets the tap go through.
    if (!target) {
        ADD_FAILURE() << "no clip " << path;
        return;
    }
    platform::Point p = centreOf(path);
    if (!test_support::within(stage.eventTarget(p), target)) ADD_FAILURE() << path << " does not get a tap at its middle";
    tapAt(p);
}

void EngineFixture::drag(int slot, platform::Point to, int followFrames) {
    press(slotPoint(slot));
    move(to);
    frames(followFrames);
    release(to);
}

void EngineFixture::openZoomShot(int zoomShot) {
    // The view shown is the one whose clip exists now. With view 2 up, zoom shot 3 is tapped at
    // Clip2.m3.m3_2.
    std::string view = levelClip_->child("Clip1") ? "Clip1" : "Clip2";
    std::string room = view + ".m" + std::to_string(zoomShot) + ".m" + std::to_string(zoomShot) + "_2";
    tap(room);
}

void EngineFixture::hold(std::initializer_list<int> items) {
    handler([&] {
        // Marks copy 1 of each item as picked up, then replaces the whole held list before
        // arranging the icons from it. Marks of items held earlier stay set.
        for (int item : items) controller_->state().pickUpMarks[item][1] = 1;
        controller_->state().heldItems.assign(items.begin(), items.end());
        controller_->inventory().arrange();
    });
}

void EngineFixture::frames(int count) { stage.runFrames(count); }
void EngineFixture::wait(double ms) { stage.advanceBy(ms); }
void EngineFixture::handler(const std::function<void()>& fn) { stage.invoke(fn); }

platform::Clip* EngineFixture::clip(const std::string& path) const { return levelClip_->find(path); }

platform::Clip* EngineFixture::icon(int item) const { return clip("PAN_MC.CONT_MC.md" + std::to_string(item)); }

platform::Clip* EngineFixture::closeUp(int zoomShot) const {
    const std::string n = std::to_string(zoomShot);
    for (const char* view : {"Clip1", "Clip2"})
        if (platform::Clip* c = clip(std::string(view) + ".m" + n + ".m" + n + "_1")) return c;
    return nullptr;
}

platform::Point EngineFixture::centreOf(const std::string& path) const {
    platform::Clip* c = clip(path);
    // A missing clip gives {-1, -1} without failing the test. Bounds at (10, 20) sized 40 by 60
    // give (30, 50).
    if (!c) return {-1, -1};
    platform::Rect b = c->stageBounds();
    return {b.x + b.w / 2, b.y + b.h / 2};
}

platform::Point EngineFixture::slotPoint(int slot) const {
    return centreOf("PAN_MC.CONT_MC.nn" + std::to_string(slot));
}

// Input counts as open only when the root clip and its children both take the mouse.
bool EngineFixture::gateOpen() const { return rootClip->mouseEnabled() && rootClip->mouseChildren(); }

}  // namespace engine_test
