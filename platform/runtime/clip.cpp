/*
 * Runs a clip's timeline and its place in the tree: moving the playhead creates, removes or
 * repositions the children placed on the new frame, then runs the action set for it. Actions and
 * handlers carry an owner token, are skipped once it has expired, and run through Stage::invoke. A
 * parent holds its children by shared_ptr while a child points back plainly, so methods that run
 * game code first take shared_from_this, which needs the clip to be owned by a shared_ptr.
 * markChanged bumps the version and, for a clip on stage, marks the stage's picture changed.
 */
#include "platform/runtime/clip.h"

#include <algorithm>

#include "platform/runtime/stage.h"

namespace platform {
Clip::Clip(Stage& stage, const Symbol* symbol, std::string name)
    : stage_(stage), symbol_(symbol), name_(std::move(name)) {}

Clip::~Clip() = default;

Clip* Clip::child(const std::string& name) const {
    // Names need not be unique; the first match in depth order wins.
    for (const auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

Clip* Clip::find(const std::string& dottedPath) const {
    const Clip* at = this;
    std::size_t start = 0;
    // For "a.b" the first pass looks up "a" and moves start to 2, the second looks up "b" and
    // stops for lack of a dot. A missing step makes the result null and ends the walk.
    while (at && start <= dottedPath.size()) {
        std::size_t dot = dottedPath.find('.', start);
        std::string part = dottedPath.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        at = at->child(part);
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return const_cast<Clip*>(at);
}

Clip* Clip::childAt(int index) const {
    if (index < 0 || index >= int(children_.size())) return nullptr;
    return children_[index].get();
}

int Clip::childIndex(const Clip* child) const {
    for (int i = 0; i < int(children_.size()); ++i)
        if (children_[i].get() == child) return i;
    return -1;
}

void Clip::setChildIndex(Clip* child, int index) {
    int from = childIndex(child);
    if (from < 0) return;
    index = std::clamp(index, 0, int(children_.size()) - 1);
    if (from == index) return;
    // The copied shared_ptr keeps the clip alive between erase and insert. The index is the final
    // position: moving A to 2 in A, B, C gives B, C, A.
    auto keep = children_[from];
    children_.erase(children_.begin() + from);
    children_.insert(children_.begin() + index, keep);
    markChanged();
}

const std::vector<FrameLabel>& Clip::labels() const {
    static const std::vector<FrameLabel> none;
    return symbol_ ? symbol_->labels : none;
}

std::string Clip::currentLabel() const {
    std::string label;
    // The last match in list order wins, so labels must be stored by ascending frame. With labels
    // at 1 and 10, frame 5 gives the first and frame 12 the second.
    for (const auto& l : labels())
        if (l.frame <= frame_) label = l.name;
    return label;
}

int Clip::frameOfLabel(const std::string& label) const { return symbol_ ? symbol_->frameOfLabel(label) : 0; }

void Clip::play() {
    playing_ = totalFrames() > 1;
    if (playing_) stage_.registerPlaying(this);
}

void Clip::gotoAndStop(int frame) { goTo(frame, false); }
void Clip::gotoAndPlay(int frame) { goTo(frame, true); }

void Clip::gotoAndStop(const std::string& label) {
    // Frame 0 means the label is unknown, and then the clip stays as it is, playing or not.
    if (int f = frameOfLabel(label)) goTo(f, false);
}

void Clip::gotoAndPlay(const std::string& label) {
    if (int f = frameOfLabel(label)) goTo(f, true);
}

void Clip::goTo(int frame, bool play) {
    frame = std::clamp(frame, 1, totalFrames());
    auto keepAlive = shared_from_this();
    // Going to the frame already shown changes only whether the clip plays; its children are not
    // synced and its action does not run again.
    bool arriving = frame != frame_;
    if (arriving) enterFrame(frame);
    // Set before the frame action runs, so a stop() or play() inside the action has the last word.
    playing_ = play && totalFrames() > 1;
    if (playing_) stage_.registerPlaying(this);
    if (arriving) runFrameAction(frame);
}

void Clip::advancePlayhead() {
    if (!playing_ || !onStage_ || totalFrames() <= 1) return;
    auto keepAlive = shared_from_this();
    // The last frame wraps to the first: with 3 frames the playhead goes 1, 2, 3, 1.
    int next = frame_ >= totalFrames() ? 1 : frame_ + 1;
    enterFrame(next);
    runFrameAction(next);
}

void Clip::enterFrame(int frame) {
    frame_ = frame;
    syncChildren();
    markChanged();
}

void Clip::syncChildren() {
    if (!symbol_) return;
    const auto& placements = symbol_->children;
    for (int i = 0; i < int(placements.size()); ++i) {
        const Placement& p = placements[i];
        bool wanted = p.frames.contains(frame_);
        // Children are matched by placement index, so one whose span covers both the old and new
        // frame keeps its instance and state. A child with index -1 matches no placement and is
        // left alone.
        auto existing = std::find_if(children_.begin(), children_.end(),
                                     [i](const std::shared_ptr<Clip>& c) { return c->placementIndex_ == i; });
        if (wanted && existing == children_.end()) {
            auto created = stage_.instantiate(p.symbol, p.name);
            if (!created) continue;
            // The placement must be set before attach, which reads it to compute the starting
            // transform.
            created->setPlacement(&p, i);
            created->visible_ = p.visible;
            created->mask_ = p.mask;
            created->glow_ = p.glow;
            if (p.textField) created->textField_ = p.textField;
            // Keep authored depth order among the children the timeline placed.
            auto at = children_.begin();
            // The new child goes after the last one with a lower placement index: with 0 and 2
            // present, 1 lands between them.
            for (auto it = children_.begin(); it != children_.end(); ++it)
                if ((*it)->placementIndex_ >= 0 && (*it)->placementIndex_ < i) at = it + 1;
            children_.insert(at, created);
            created->attach(this, onStage_);
        } else if (!wanted && existing != children_.end()) {
            // This copy keeps the child alive past the erase, so detach can still run on it.
            auto removed = *existing;
            children_.erase(existing);
            removed->detach();
        } else if (wanted) {
            (*existing)->applyTimelineState();
        }
    }
}

void Clip::applyTimelineState() {
    if (!placement_ || scriptedTransform_ || !parent_) return;
    TransformState next = placement_->stateAt(parent_->frame_);
    // Comparing first avoids bumping the version on frames where the placement holds still.
    if (next.x != transform_.x || next.y != transform_.y || next.scaleX != transform_.scaleX ||
        next.scaleY != transform_.scaleY || next.rotation != transform_.rotation || next.alpha != transform_.alpha) {
        transform_ = next;
        markChanged();
    }
}

void Clip::attach(Clip* parent, bool onStage) {
    parent_ = parent;
    bool wasOnStage = onStage_;
    onStage_ = onStage;
    if (parent_ && placement_ && !scriptedTransform_) transform_ = placement_->stateAt(parent_->frame_);
    // Registration happens only on the step from off stage to on stage, so attaching a clip that
    // is already there does not register it again.
    if (onStage && !wasOnStage) {
        if (playing_) stage_.registerPlaying(this);
        if (!frameHandlers_.empty()) stage_.registerFrameHandlers(this);
    }
    for (auto& c : children_) c->attach(this, onStage);
}

void Clip::detach() {
    parent_ = nullptr;
    // The whole subtree leaves the stage, but only this clip loses its parent; links further down
    // stay intact.
    std::vector<Clip*> stack{this};
    while (!stack.empty()) {
        Clip* c = stack.back();
        stack.pop_back();
        c->onStage_ = false;
        for (auto& child : c->children_) stack.push_back(child.get());
    }
    // The stage is told directly because onStage_ is now false, which would keep markChanged from
    // telling it.
    stage_.markPictureChanged();
}

void Clip::setFrameAction(const Owner& owner, int frame, FrameAction action) {
    auto it = std::find_if(frameActions_.begin(), frameActions_.end(),
                           [frame](const FrameActionEntry& e) { return e.frame == frame; });
    if (it != frameActions_.end()) {
        it->owner = owner.token();
        it->action = std::move(action);
    } else {
        frameActions_.push_back({frame, owner.token(), std::move(action)});
    }
    // Queued rather than run here, so the caller finishes first; runQueuedAction then checks that
    // the clip is still on this frame and on stage.
    if (frame == frame_) stage_.queueFrameAction(this, frame);
}

void Clip::clearFrameAction(int frame) {
    frameActions_.erase(std::remove_if(frameActions_.begin(), frameActions_.end(),
                                       [frame](const FrameActionEntry& e) { return e.frame == frame; }),
                        frameActions_.end());
}

bool Clip::hasFrameAction(int frame) const {
    return std::any_of(frameActions_.begin(), frameActions_.end(),
                       [frame](const FrameActionEntry& e) { return e.frame == frame && !e.owner.expired(); });
}

void Clip::runFrameAction(int frame) {
    for (const auto& e : frameActions_) {
        if (e.frame != frame) continue;
        // There is at most one entry per frame, so an expired owner ends the search.
        if (e.owner.expired()) return;
        FrameAction action = e.action;  // the action may replace itself
        auto keepAlive = shared_from_this();
        stage_.invoke(action);
        return;
    }
}

void Clip::runQueuedAction(int frame) {
    if (frame_ == frame && onStage_) runFrameAction(frame);
}

void Clip::setX(double v) {
    // Set even when the value is unchanged: assigning the current x still takes the clip away from
    // its timeline.
    scriptedTransform_ = true;
    if (transform_.x != v) { transform_.x = v; markChanged(); }
}

void Clip::setY(double v) {
    scriptedTransform_ = true;
    if (transform_.y != v) { transform_.y = v; markChanged(); }
}

void Clip::setPosition(double x, double y) {
    setX(x);
    setY(y);
}

void Clip::setAlpha(double v) {
    // One flag covers the whole transform, so setting alpha also stops authored position, scale
    // and rotation.
    scriptedTransform_ = true;
    transform_.alpha = v;
    markChanged();
}

void Clip::setVisible(bool v) {
    if (visible_ != v) { visible_ = v; markChanged(); }
}

bool Clip::visibleOnStage() const {
    for (const Clip* c = this; c; c = c->parent_)
        if (!c->visible_) return false;
    return onStage_;
}

void Clip::setText(const std::string& text) {
    if (!textField_ || textField_->text == text) return;
    textField_->text = text;
    markChanged();
}

void Clip::addHandler(PointerEventType type, const Owner& owner, const std::string& handlerName,
                      PointerHandler handler) {
    // Dropping expired entries first keeps the search below from matching one left by a dead owner
    // with the same id.
    handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(),
                                   [](const HandlerEntry& e) { return e.owner.expired(); }),
                    handlers_.end());
    for (auto& e : handlers_) {
        if (e.type == type && e.ownerId == owner.id() && e.name == handlerName) {
            // Replacing in place keeps the handler's position in the running order.
            e.handler = std::move(handler);
            return;
        }
    }
    handlers_.push_back({type, owner.id(), owner.token(), handlerName, std::move(handler)});
}

void Clip::removeHandler(PointerEventType type, const Owner& owner, const std::string& handlerName) {
    handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(),
                                   [&](const HandlerEntry& e) {
                                       return e.type == type && e.ownerId == owner.id() && e.name == handlerName;
                                   }),
                    handlers_.end());
}

bool Clip::hasHandler(PointerEventType type, const std::string& handlerName) const {
    return std::any_of(handlers_.begin(), handlers_.end(), [&](const HandlerEntry& e) {
        return e.type == type && e.name == handlerName && !e.owner.expired();
    });
}

void Clip::dispatch(PointerEvent& event) {
    if (handlers_.empty()) return;
    auto keepAlive = shared_from_this();
    // Handlers may add or remove registrations; run those registered when the event came,
    // skipping any removed by an earlier one.
    std::vector<HandlerEntry> snapshot;
    for (const auto& e : handlers_)
        if (e.type == event.type) snapshot.push_back(e);
    for (auto& e : snapshot) {
        // The match is by type, owner and name, so a handler replaced during this event still runs
        // in its snapshot form.
        bool stillThere = std::any_of(handlers_.begin(), handlers_.end(), [&](const HandlerEntry& h) {
            return h.type == e.type && h.ownerId == e.ownerId && h.name == e.name;
        });
        if (!stillThere || e.owner.expired()) continue;
        event.currentTarget = this;
        stage_.invoke([&] { e.handler(event); });
    }
}

void Clip::addFrameHandler(const Owner& owner, const std::string& handlerName, FrameAction handler) {
    for (auto& e : frameHandlers_) {
        if (e.ownerId == owner.id() && e.name == handlerName && !e.owner.expired()) {
            e.handler = std::move(handler);
            return;
        }
    }
    frameHandlers_.push_back({owner.id(), owner.token(), handlerName, std::move(handler)});
    // A clip off stage is registered later, by attach.
    if (onStage_) stage_.registerFrameHandlers(this);
}

void Clip::removeFrameHandler(const Owner& owner, const std::string& handlerName) {
    frameHandlers_.erase(std::remove_if(frameHandlers_.begin(), frameHandlers_.end(),
                                        [&](const FrameHandlerEntry& e) {
                                            return e.ownerId == owner.id() && e.name == handlerName;
                                        }),
                         frameHandlers_.end());
}

void Clip::runFrameHandlers() {
    if (frameHandlers_.empty() || !onStage_) return;
    auto keepAlive = shared_from_this();
    // The index and the size read afresh each pass allow for handlers that grow the vector; one
    // added during the pass runs in it too.
    for (std::size_t i = 0; i < frameHandlers_.size(); ++i) {
        if (frameHandlers_[i].owner.expired()) continue;
        // Copied because the running handler may replace or remove its own entry.
        FrameAction handler = frameHandlers_[i].handler;
        stage_.invoke(handler);
    }
}

Matrix Clip::localMatrix() const {
    return composeTransform(transform_.x, transform_.y, transform_.scaleX, transform_.scaleY, transform_.rotation);
}

void Clip::setDrawnOffset(Point offset) {
    if (offset.x == drawnOffset_.x && offset.y == drawnOffset_.y) return;
    drawnOffset_ = offset;
    markChanged();
}

Matrix Clip::drawnMatrix() const {
    Matrix m = localMatrix();
    // Added to the finished translation, so the clip's own scale and rotation do not affect the
    // offset.
    m.tx += drawnOffset_.x;
    m.ty += drawnOffset_.y;
    return m;
}

Matrix Clip::globalMatrix() const {
    Matrix m = localMatrix();
    // Goes from the nearest ancestor outwards, using localMatrix, so a drawn offset does not shift
    // bounds or globalToLocal.
    for (const Clip* p = parent_; p; p = p->parent_) m = multiply(p->localMatrix(), m);
    return m;
}

Point Clip::globalToLocal(Point stagePoint) const { return apply(inverse(globalMatrix()), stagePoint); }

Rect Clip::ownBounds() const {
    Rect r;
    forEachShape([&](const Shape& s) { r = r.united(s.bounds); });
    // A text field counts as 1.3 times its font size in height: size 20 gives 26.
    if (textField_) r = r.united({0, 0, textField_->width, textField_->style.size * 1.3});
    return r;
}

Rect Clip::stageBounds() const {
    Matrix global = globalMatrix();
    Rect r = transformRect(global, ownBounds());
    for (const auto& c : children_)
        if (c->visible_) r = r.united(c->stageBounds());
    // The mask is in the parent's units, so it goes through the parent's matrix, and it is applied
    // last so that it trims the children's bounds too.
    if (mask_) {
        Matrix parentGlobal = parent_ ? parent_->globalMatrix() : Matrix{};
        r = r.intersected(transformRect(parentGlobal, *mask_));
    }
    return r;
}

void Clip::markChanged() {
    ++version_;
    if (onStage_) stage_.markPictureChanged();
}

}  // namespace platform
