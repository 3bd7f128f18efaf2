/*
 * Drives a tree of clips along a microsecond clock, interleaving timers and frame passes in time
 * order. A frame pass runs per-frame handlers, playheads, queued frame actions and tweens, in that
 * order. Timer and tween callbacks go through invoke, which counts nesting so that queued actions
 * run after the outermost one returns. Pointer input is matched against the tree from the top down
 * and then bubbled from the clip it hit to the root. The lists of playing and handler clips are
 * weak and are pruned during each pass.
 */
#include "platform/runtime/stage.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

bool shapeContains(const Shape& s, Point p) {
    // The point must be in the coordinates of the clip that holds the shape. The bounds test
    // rejects most misses before the costlier outline work.
    if (!s.hit || !s.bounds.contains(p)) return false;
    switch (s.kind) {
        case Shape::Kind::Rect:
        case Shape::Kind::Text: return true;
        case Shape::Kind::Ellipse: {
            // A flat ellipse has no inside, and returning here avoids dividing by zero below.
            if (s.w <= 0 || s.h <= 0) return false;
            // Here w and h act as radii: with 50 and 20, a point 30 across and 12 down from the
            // centre gives 0.36 + 0.36 = 0.72, inside.
            double nx = (p.x - s.x) / s.w, ny = (p.y - s.y) / s.h;
            return nx * nx + ny * ny <= 1.0;
        }
        case Shape::Kind::Path: {
            // An open path without a fill is just a line and takes no hits.
            if (!s.closed && !s.fill) return false;
            // Even-odd crossing test over the outline, curves taken by their end points.
            bool inside = false;
            Point start{}, prev{};
            auto edge = [&](Point a, Point b) {
                // The first comparison skips horizontal edges, so the division never meets zero,
                // and counts a corner level with the point consistently. For a square from 0 to 10
                // and the point (5, 5), only the edge at x = 10 toggles, giving inside.
                if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
                    inside = !inside;
            };
            for (const auto& c : s.path) {
                Point cur{c.x, c.y};
                switch (c.op) {
                    case PathCommand::Op::Move:
                        // A new subpath first closes the one before it, since the test needs
                        // closed outlines.
                        if (prev.x != start.x || prev.y != start.y) edge(prev, start);
                        start = prev = cur;
                        break;
                    case PathCommand::Op::Line:
                    case PathCommand::Op::Curve:
                        edge(prev, cur);
                        prev = cur;
                        break;
                    case PathCommand::Op::Close:
                        edge(prev, start);
                        prev = start;
                        break;
                }
            }
            if (prev.x != start.x || prev.y != start.y) edge(prev, start);
            return inside;
        }
    }
    return false;
}

}  // namespace

// A rate of at least 1 keeps the frame time divisions valid.
Stage::Stage(const Library& library) : library_(library), frameRate_(std::max(1, library.frameRate())) {}

Stage::~Stage() {
    // Clips refer back to the stage; take the tree down while it still exists.
    if (root_) root_->detach();
    root_.reset();
}

std::shared_ptr<Clip> Stage::instantiate(const std::string& symbolId, const std::string& name) {
    const Symbol* symbol = nullptr;
    if (!symbolId.empty()) {
        // An unknown id yields null, while an empty id makes a clip without a symbol, which does
        // not start playing.
        symbol = library_.find(symbolId);
        if (!symbol) return nullptr;
    }
    auto clip = std::make_shared<Clip>(*this, symbol, name);
    clip->frame_ = 1;
    clip->syncChildren();
    // Timeline clips play from their first frame, as authored animation does.
    clip->playing_ = symbol && symbol->autoplay && symbol->frameCount > 1;
    return clip;
}

void Stage::setRoot(std::shared_ptr<Clip> root) {
    if (root_) root_->detach();
    root_ = std::move(root);
    if (root_) root_->attach(nullptr, true);
    markPictureChanged();
}

std::int64_t Stage::nextFrameTime() const {
    // Computed from the pass count, not by adding a rounded period, so rounding does not build up:
    // at 30 frames a second passes fall at 33333, 66666 and 100000.
    return std::int64_t((framePasses_ + 1) * 1000000ULL / std::uint64_t(frameRate_));
}

std::int64_t Stage::lastFrameTime() const {
    return std::int64_t(framePasses_ * 1000000ULL / std::uint64_t(frameRate_));
}

bool Stage::perFrameHandlersRunning() const {
    for (const auto& w : frameHandlerClips_)
        if (auto c = w.lock(); c && c->onStage_ && !c->frameHandlers_.empty()) return true;
    return false;
}

// Queued actions, tweens, feedback and running per-frame handlers want a pass unconditionally;
// otherwise the caller's test decides for the playing clips on stage.
bool Stage::framePassWanted(const std::function<bool(const Clip&)>& matters) const {
    if (!queue_.empty() || tweens_.count() > 0 || feedback_.changesWithTime() || perFrameHandlersRunning())
        return true;
    for (const auto& w : playing_)
        if (auto c = w.lock(); c && c->playing_ && c->onStage_ && matters(*c)) return true;
    return false;
}

void Stage::advanceTo(std::int64_t micros) {
    while (true) {
        std::int64_t frameAt = nextFrameTime();
        auto timerAt = timers_.nextDue();
        // A timer due at the same instant as a frame runs before it.
        if (timerAt && *timerAt <= micros && *timerAt <= frameAt) {
            now_ = std::max(now_, *timerAt);
            timers_.setNow(now_);
            tweens_.setNow(now_);
            // One timer per turn of the loop, because its callback may add or cancel others and
            // the next due time has to be looked up again.
            if (auto due = timers_.takeDue(now_)) invoke([&due] { due(); });
            continue;
        }
        if (frameAt > micros) break;
        now_ = frameAt;
        timers_.setNow(now_);
        tweens_.setNow(now_);
        framePass();
    }
    // A target earlier than the current time leaves the clock where it is.
    now_ = std::max(now_, micros);
    timers_.setNow(now_);
    tweens_.setNow(now_);
}

void Stage::advanceBy(double ms) { advanceTo(now_ + std::llround(ms * 1000.0)); }

void Stage::runFrames(int count) {
    for (int i = 0; i < count; ++i) advanceTo(nextFrameTime());
}

void Stage::noticeInputGate() {
    // The gate is the root's pointer input; how long it has been closed decides the busy look.
    if (feedback_.update(!root_ || root_->mouseChildren_, nowMs())) markPictureChanged();
}

void Stage::framePass() {
    // Counted first, so nextFrameTime already names the following frame while this pass's handlers
    // run.
    ++framePasses_;
    noticeInputGate();
    // 1. Per-frame handlers.
    passScratch_.clear();
    // Strong references in a separate list keep the clips alive and let handlers register others
    // without disturbing the loop.
    for (auto& w : frameHandlerClips_)
        if (auto c = w.lock()) passScratch_.push_back(std::move(c));
    frameHandlerClips_.erase(std::remove_if(frameHandlerClips_.begin(), frameHandlerClips_.end(),
                                            [](const std::weak_ptr<Clip>& w) {
                                                auto c = w.lock();
                                                return !c || !c->onStage_ || c->frameHandlers_.empty();
                                            }),
                             frameHandlerClips_.end());
    for (auto& c : passScratch_) c->runFrameHandlers();

    // 2. Playheads. Clips created during this pass start moving at the next one.
    passScratch_.clear();
    for (auto& w : playing_)
        if (auto c = w.lock(); c && c->playing_ && c->onStage_) passScratch_.push_back(std::move(c));
    playing_.erase(std::remove_if(playing_.begin(), playing_.end(),
                                  [](const std::weak_ptr<Clip>& w) {
                                      auto c = w.lock();
                                      return !c || !c->playing_ || !c->onStage_;
                                  }),
                   playing_.end());
    for (auto& c : passScratch_) c->advancePlayhead();
    passScratch_.clear();

    // 3. Actions queued outside any handler.
    drainQueue();

    // 4. Tweens.
    tweens_.update(now_, [this](const std::function<void()>& fn) { invoke(fn); });
}

void Stage::invoke(const std::function<void()>& handler) {
    ++invokeDepth_;
    handler();
    --invokeDepth_;
    // A nested call leaves the queue to the outermost one, so frame actions do not run in the
    // middle of a handler.
    if (invokeDepth_ != 0) return;
    drainQueue();
    // A gate opened by the handler shows open in the very next picture.
    noticeInputGate();
}

void Stage::queueFrameAction(Clip* clip, int frame) {
    // The same clip and frame wait in the queue at most once.
    for (const auto& q : queue_)
        if (q.clip.lock().get() == clip && q.frame == frame) return;
    queue_.push_back({clip->weak_from_this(), frame});
}

void Stage::drainQueue() {
    // Each queued action is itself a handler; what it queues runs right after it.
    while (!queue_.empty()) {
        // Copied and removed before it runs, since the action may add to the queue.
        Queued q = queue_.front();
        queue_.erase(queue_.begin());
        if (auto c = q.clip.lock()) {
            // Raised so that an invoke made by the action does not start a second drain inside
            // this one.
            ++invokeDepth_;
            c->runQueuedAction(q.frame);
            --invokeDepth_;
        }
    }
}

void Stage::registerPlaying(Clip* clip) {
    // A second entry would advance the clip's playhead twice in one pass.
    for (const auto& w : playing_)
        if (w.lock().get() == clip) return;
    playing_.push_back(clip->weak_from_this());
}

void Stage::registerFrameHandlers(Clip* clip) {
    for (const auto& w : frameHandlerClips_)
        if (w.lock().get() == clip) return;
    frameHandlerClips_.push_back(clip->weak_from_this());
}

// Returns the clip that receives the pointer, or null. Once forcedTarget is set, descendants still
// supply the geometry, but a hit on any of them is reported as that ancestor.
Clip* Stage::hitClip(Clip& clip, Point stagePoint, Clip* forcedTarget) const {
    if (!clip.visible_) return nullptr;
    if (clip.mask_) {
        Matrix parentGlobal = clip.parent_ ? clip.parent_->globalMatrix() : Matrix{};
        // The mask is tested in the parent's coordinates, so the stage point goes through the
        // inverse of the parent's matrix.
        Point inParent = apply(inverse(parentGlobal), stagePoint);
        if (!clip.mask_->contains(inParent)) return nullptr;
    }
    // A clip whose children take no input receives their hits itself, if it takes input;
    // otherwise its whole subtree lets the pointer through.
    if (!forcedTarget && !clip.mouseChildren_) {
        if (!clip.mouseEnabled_) return nullptr;
        forcedTarget = &clip;
    }
    // Topmost as drawn: raised children first, then the others, each from the top down.
    for (bool raised : {true, false})
        for (int i = int(clip.children_.size()) - 1; i >= 0; --i)
            if (clip.children_[i]->raised_ == raised)
                if (Clip* hit = hitClip(*clip.children_[i], stagePoint, forcedTarget)) return hit;
    // Comes after the children, which can still be hit when this clip itself takes no input.
    if (!forcedTarget && !clip.mouseEnabled_) return nullptr;
    Point local = clip.globalToLocal(stagePoint);
    bool inside = false;
    clip.forEachShape([&](const Shape& s) {
        if (!inside && shapeContains(s, local)) inside = true;
    });
    if (!inside && clip.textField_) {
        // A text field takes hits over its whole box, with or without text there; a font size of
        // 20 makes it 26 units tall.
        inside = Rect{0, 0, clip.textField_->width, clip.textField_->style.size * 1.3}.contains(local);
    }
    if (!inside) return nullptr;
    return forcedTarget ? forcedTarget : &clip;
}

Clip* Stage::eventTarget(Point p) const {
    if (!root_) return nullptr;
    return hitClip(*root_, p, nullptr);
}

Clip* Stage::buttonUnder(Point p) const {
    // Climbs from the clip that was hit, so a label inside a button counts as the button.
    for (Clip* c = eventTarget(p); c; c = c->parent_)
        if (c->buttonMode_) return c;
    return nullptr;
}

bool Stage::buttonAt(Point p) const { return buttonUnder(p) != nullptr; }

void Stage::dispatch(PointerEventType type, Clip* target, Point p) {
    if (!target) return;
    // Bubble from the target to the root; hold the chain so handlers can remove clips.
    std::vector<std::shared_ptr<Clip>> chain;
    for (Clip* c = target; c; c = c->parent_) chain.push_back(c->shared_from_this());
    PointerEvent event{type, p.x, p.y, target, target};
    // The route was fixed before the first handler ran, so a clip removed on the way still gets
    // the event.
    for (auto& c : chain) c->dispatch(event);
}

void Stage::pointerPress(Point p) {
    pointer_ = p;
    Clip* target = eventTarget(p);
    // Held weakly, so a clip destroyed before the release produces no click.
    pressTarget_ = target ? target->weak_from_this() : std::weak_ptr<Clip>();
    // Seen before the press is handled, which may take the button away.
    if (feedback_.pressed(buttonUnder(p), p, nowMs())) markPictureChanged();
    dispatch(PointerEventType::Press, target, p);
}

void Stage::pointerMove(Point p) { pointer_ = p; }

void Stage::pointerRelease(Point p) {
    pointer_ = p;
    Clip* target = eventTarget(p);
    auto pressed = pressTarget_.lock();
    pressTarget_.reset();
    if (target) {
        // Keeps the target alive through the release handlers, as it is read again just after
        // them.
        auto keep = target->shared_from_this();
        dispatch(PointerEventType::Release, target, p);
        // A click needs press and release on the same clip, still on stage after the release
        // handlers.
        if (pressed.get() == target && target->onStage_) dispatch(PointerEventType::Click, target, p);
    }
    // After the handlers, so that a button the tap changed shows its change, not a press.
    if (feedback_.released(nowMs())) markPictureChanged();
}

}  // namespace platform
