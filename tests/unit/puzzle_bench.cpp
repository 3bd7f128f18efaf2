/*
 * Builds a one-view level around the zoom shots a test passes in and plays it through pointer
 * events on the stage. The constructor starts the controller and taps past the start screen, so a
 * test begins in the room view. Clip lookups go by name from the level clip and give null for what
 * is not there, which the tap and drag helpers turn into test failures. Time moves only when a
 * test calls wait, and code that must act like an event handler goes through handler.
 */
#include "puzzle_bench.h"

#include <algorithm>
#include "test_support.h"

namespace puzzle_test {

namespace {

// Every puzzle zoom shot of the level lies in its one view; no arrows lead anywhere.
engine::LevelDefinition benchDefinition(int level) {
    engine::LevelDefinition d;
    d.level = level;
    d.recordName = "PuzzleBench-0" + std::to_string(level);
    d.views = 1;
    d.zoomShots = kZoomShots;
    d.items = kItems;
    d.flags = kFlags;
    // Views count from 1, so entry 0 is a filler and entry 1 gives the one view zoom shots 1 to
    // 28.
    d.spotRanges = {{0, 0}, {1, kZoomShots}};
    d.arrows = {{}, {}, {0, 0, 0, 0, 0}};
    d.arrowTargets = {{}, {}, {"", "", "", "", ""}};
    // One slot more than there are items, so that item 26 can be used as an index directly; slot 0
    // is spare.
    d.copies.assign(kItems + 1, 1);
    d.uses.assign(kItems + 1, std::nullopt);
    d.completion.assign(kZoomShots + 1, {});
    d.windowItems = {0};
    d.windowPickUps = {{}};
    d.ownA3RoomLook = level == 3;
    return d;
}

}  // namespace

// Dereferences the clip without a check, so callers test for null first. Bounds with x 10 and w 40
// give 30.
platform::Point middle(const platform::Clip* c) {
    platform::Rect b = c->stageBounds();
    return {b.x + b.w / 2, b.y + b.h / 2};
}

// Members are initialised in the order the class declares them. shell_ takes the stage, the root
// and the data directory, so it must stay declared after all three.
PuzzleBench::PuzzleBench(int level, std::vector<engine::ZoomShotContent> zoomShots)
    : definition_(benchDefinition(level)),
      stage_(test_support::engineFixtureLibrary()),
      root_(stage_.instantiate("PuzzleRoot" + std::to_string(level), "root")),
      dataDir_(test_support::freshDataDir("puzzle_bench")),
      shell_(stage_, root_.get(), dataDir_) {
    stage_.setRoot(root_);
    levelClip_ = root_->find("StartGameMc.MainGameMc" + std::to_string(level));
    engine::LevelContent content;
    content.zoomShots = std::move(zoomShots);
    // Built inside a handler so that frame actions queued by the controller's constructor run
    // before the tap below.
    handler([&] {
        controller_ = std::make_unique<engine::LevelController>(definition_, std::move(content), levelClip_, shell_);
    });
    tap(levelClip_->child("Play_level"));
}

PuzzleBench::~PuzzleBench() {
    // The controller goes first, while the shell and the data directory it works with still exist.
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    controller_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
}

platform::Clip* PuzzleBench::spot(int zoomShot) const { return levelClip_->find("Clip1.m" + std::to_string(zoomShot)); }

platform::Clip* PuzzleBench::closeUp(int zoomShot) const {
    platform::Clip* m = spot(zoomShot);
    return m ? m->child("m" + std::to_string(zoomShot) + "_1") : nullptr;
}

platform::Clip* PuzzleBench::roomLook(int zoomShot) const {
    platform::Clip* m = spot(zoomShot);
    return m ? m->child("m" + std::to_string(zoomShot) + "_2") : nullptr;
}

platform::Clip* PuzzleBench::part(int zoomShot, const std::string& name) const {
    platform::Clip* c = closeUp(zoomShot);
    return c ? c->child(name) : nullptr;
}

platform::Clip* PuzzleBench::icon(int item) const { return levelClip_->find("PAN_MC.CONT_MC.md" + std::to_string(item)); }

int PuzzleBench::frameOf(int zoomShot, const std::string& name) const {
    platform::Clip* c = part(zoomShot, name);
    return c ? c->currentFrame() : 0;
}

std::string PuzzleBench::label(int zoomShot) const {
    platform::Clip* c = closeUp(zoomShot);
    return c ? c->currentLabel() : "(closed)";
}

void PuzzleBench::open(int zoomShot) { tap(spot(zoomShot)); }

void PuzzleBench::down() { tap(levelClip_->child("DownBtn")); }

void PuzzleBench::tap(platform::Clip* clip) {
    if (!clip) {
        ADD_FAILURE() << "no clip to tap";
        return;
    }
    platform::Point p = middle(clip);
    // The hit test is skipped while the gate is closed: tests tap then on purpose to show that the
    // tap is swallowed. A mismatch is only recorded, and the press is still sent.
    if (gateOpen() && !test_support::within(stage_.eventTarget(p), clip)) ADD_FAILURE() << clip->name() << " does not get a tap at its middle";
    stage_.pointerPress(p);
    stage_.pointerRelease(p);
}

void PuzzleBench::drag(platform::Clip* from, platform::Clip* to) {
    if (!from || !to) {
        ADD_FAILURE() << "no clip to drag from or to";
        return;
    }
    stage_.pointerPress(middle(from));
    // The target's middle is measured after the press, so a layout change caused by the press is
    // taken into account.
    stage_.pointerMove(middle(to));
    stage_.pointerRelease(middle(to));
}

void PuzzleBench::tapEach(int zoomShot, const std::string& name, int count, double pauseMs) {
    for (int i = 0; i < count; ++i) {
        tap(zoomShot, name);
        if (pauseMs > 0) wait(pauseMs);
    }
}

void PuzzleBench::wait(double ms) { stage_.advanceBy(ms); }

void PuzzleBench::handler(const std::function<void()>& fn) { stage_.invoke(fn); }

bool PuzzleBench::gateOpen() const { return root_->mouseEnabled() && root_->mouseChildren(); }

void PuzzleBench::setFlags(const std::vector<int>& flags) {
    for (int f : flags) controller_->setFlag(f);
}

void PuzzleBench::hold(const std::vector<int>& items) {
    handler([&] {
        // Each item is inserted at the front, so walking backwards keeps the caller's order: {4,
        // 7} inserts 7, then 4, and the list starts 4, 7.
        for (auto it = items.rbegin(); it != items.rend(); ++it) {
            controller_->state().pickUpMarks[*it][1] = 1;
            controller_->state().heldItems.insert(controller_->state().heldItems.begin(), *it);
        }
        controller_->inventory().arrange();
    });
}

bool PuzzleBench::held(int item) const {
    const auto& list = controller_->state().heldItems;
    return std::find(list.begin(), list.end(), item) != list.end();
}

bool PuzzleBench::offered(int zoomShot, int item) const {
    platform::Clip* pickUp = part(zoomShot, "obj" + std::to_string(item) + "_0");
    return pickUp && pickUp->visible() && pickUp->hasHandler(platform::PointerEventType::Click, "pickUp");
}

}  // namespace puzzle_test
