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
    lifecycle.setDeliver([&stage](const std::function<void()>& fn) { stage.invoke(fn); });
}

void FakeShell::playSound(const std::string& name) {
    sounds.push_back(name);
    sound.play(name);
}

platform::ClipRef FakeShell::ADSCLIP() const { return root_->child("nMc"); }

platform::ClipRef FakeShell::ADS_SUBCLIP() const {
    platform::Clip* ad = root_->child("nMc");
    return ad ? ad->child("ins") : nullptr;
}

void FakeShell::dropController(int level) {
    droppedLevels.push_back(level);
    if (onDrop) onDrop(level);
}

// ---- use rows ----

List numbers(std::initializer_list<int> values) {
    List list{Value("")};
    for (int v : values) list.push_back(Value(v));
    return list;
}

List texts(std::initializer_list<const char*> values) {
    List list{Value("")};
    for (const char* v : values) list.push_back(Value(v));
    return list;
}

List zoomShotUse(List flags, List shots, List labels) { return {"", 1, 1, 1, 1, flags, shots, labels}; }

List roomViewUse(List flags, List shots, List labels, List viewFrames) {
    return {"", 1, 1, 1, 2, flags, shots, labels, viewFrames};
}

List multiCopyUse(List flags, const std::string& markerPrefix, List shots, List labels, int completionFlag) {
    return {"", 1, 2, 1, 1, 1, flags, markerPrefix, shots, labels, completionFlag};
}

List subTargetUse(int variant, List flags, List shots, List labels, List subTargetLabels) {
    return {"", 1, 1, 2, 1, 1, variant, flags, shots, labels, subTargetLabels, 1};
}

List placementUse(List flags, List shots, List labels, List completionFlags, List groupFlags) {
    return {"", 1, 1, 2, 1, 2, 2, flags, shots, labels, completionFlags, groupFlags, 1};
}

List windowUse(List flags, List windows, List labels) { return {"", 2, 1, 1, flags, windows, labels}; }

List zoomOrWindowUse(List windowFlags, List windows, List windowLabels, List zoomFlags, List shots,
                     List zoomLabels) {
    return {"", 3, 1, 1, 1, windowFlags, windows, windowLabels, zoomFlags, shots, zoomLabels};
}

List repeatableZoomUse(List flags, List shots, List labels) { return {"", 4, 1, 1, 1, flags, shots, labels}; }

List repeatableWindowUse(List flags, List windows, List labels) { return {"", 5, 1, 1, flags, windows, labels}; }

// ---- content ----

engine::LabelSteps restingLabels(std::vector<int> offered, std::vector<int> prizes) {
    using namespace engine::steps;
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
    d.spotRanges = {{0, 0}, {1, 2}, {3, 3}};
    // View 1 turns right to view 2, view 2 left to view 1.
    d.arrows = {{}, {}, {0, 1, 0, 0, 0}, {0, 0, 1, 0, 0}};
    d.arrowTargets = {{}, {}, {"", "a2", "", "", ""}, {"", "", "a1", "", ""}};
    d.copies.assign(kItems + 1, 1);
    d.uses.assign(kItems + 1, List{Value("")});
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
        dropped_.push_back(std::move(controller_));
    };
}

EngineFixture::~EngineFixture() {
    controller_.reset();
    dropped_.clear();
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
}

void EngineFixture::start(engine::LevelContent content) {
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
    std::string view = levelClip_->child("Clip1") ? "Clip1" : "Clip2";
    std::string room = view + ".m" + std::to_string(zoomShot) + ".m" + std::to_string(zoomShot) + "_2";
    tap(room);
}

void EngineFixture::hold(std::initializer_list<int> items) {
    handler([&] {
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
    if (!c) return {-1, -1};
    platform::Rect b = c->stageBounds();
    return {b.x + b.w / 2, b.y + b.h / 2};
}

platform::Point EngineFixture::slotPoint(int slot) const {
    return centreOf("PAN_MC.CONT_MC.nn" + std::to_string(slot));
}

bool EngineFixture::gateOpen() const { return rootClip->mouseEnabled() && rootClip->mouseChildren(); }

}  // namespace engine_test
