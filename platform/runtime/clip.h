#pragma once
// A timeline clip: frames from 1, labels, a playhead, frame actions, children that live on
// spans of the frames, display properties, pointer-input switches and the game's numbers.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/canvas.h"
#include "platform/render/geometry.h"
#include "platform/runtime/owner.h"
#include "platform/runtime/symbol.h"

namespace platform {

class Stage;
class Clip;

enum class PointerEventType { Press, Release, Click };

struct PointerEvent {
    PointerEventType type = PointerEventType::Click;
    double stageX = 0, stageY = 0;
    Clip* target = nullptr;         // the clip hit
    Clip* currentTarget = nullptr;  // the clip whose handler runs (bubbling)
};

using PointerHandler = std::function<void(PointerEvent&)>;
using FrameAction = std::function<void()>;

class Clip : public std::enable_shared_from_this<Clip> {
public:
    Clip(Stage& stage, const Symbol* symbol, std::string name);
    ~Clip();
    Clip(const Clip&) = delete;
    Clip& operator=(const Clip&) = delete;

    // Identity and tree.
    const std::string& name() const { return name_; }
    const Symbol* symbol() const { return symbol_; }
    Clip* parent() const { return parent_; }
    Stage& stage() const { return stage_; }
    bool onStage() const { return onStage_; }
    Clip* child(const std::string& name) const;
    // Dotted path of instance names below this clip ("a.b.c").
    Clip* find(const std::string& dottedPath) const;
    int numChildren() const { return int(children_.size()); }
    Clip* childAt(int index) const;
    int childIndex(const Clip* child) const;  // -1 if not a child
    void setChildIndex(Clip* child, int index);
    const std::vector<std::shared_ptr<Clip>>& children() const { return children_; }

    // Timeline.
    int currentFrame() const { return frame_; }
    int totalFrames() const { return symbol_ ? symbol_->frameCount : 1; }
    const std::vector<FrameLabel>& labels() const;
    std::string currentLabel() const;  // latest label at or before the playhead
    int frameOfLabel(const std::string& label) const;  // 0 if none
    bool isPlaying() const { return playing_; }
    void stop() { playing_ = false; }
    void play();
    void gotoAndStop(int frame);
    void gotoAndStop(const std::string& label);
    void gotoAndPlay(int frame);
    void gotoAndPlay(const std::string& label);

    // Frame actions: one per frame; attaching replaces. Attaching to the frame shown now
    // queues the action to run once right after the current handler.
    void setFrameAction(const Owner& owner, int frame, FrameAction action);
    bool hasFrameActions() const { return !frameActions_.empty(); }
    void clearFrameAction(int frame);
    bool hasFrameAction(int frame) const;

    // Display properties. Setting a position, scale, rotation or alpha from code takes
    // that clip out of its timeline's control, so authored motion no longer moves it.
    double x() const { return transform_.x; }
    double y() const { return transform_.y; }
    void setX(double v);
    void setY(double v);
    void setPosition(double x, double y);
    double scaleX() const { return transform_.scaleX; }
    double scaleY() const { return transform_.scaleY; }
    double rotation() const { return transform_.rotation; }
    double alpha() const { return transform_.alpha; }
    void setAlpha(double v);
    bool visible() const { return visible_; }
    void setVisible(bool v);
    // Visible together with every ancestor.
    bool visibleOnStage() const;
    const std::optional<Rect>& mask() const { return mask_; }
    void setMask(std::optional<Rect> maskInParent) { mask_ = maskInParent; markChanged(); }

    // Pointer input.
    bool mouseEnabled() const { return mouseEnabled_; }
    bool mouseChildren() const { return mouseChildren_; }
    void setMouseEnabled(bool v) { mouseEnabled_ = v; }
    void setMouseChildren(bool v) { mouseChildren_ = v; }
    bool buttonMode() const { return buttonMode_; }
    void setButtonMode(bool v) { buttonMode_ = v; }

    // Pointer handlers, keyed by owner and handler name: registering the same handler
    // again keeps one registration.
    void addHandler(PointerEventType type, const Owner& owner, const std::string& handlerName, PointerHandler handler);
    void removeHandler(PointerEventType type, const Owner& owner, const std::string& handlerName);
    bool hasHandler(PointerEventType type, const std::string& handlerName) const;
    // Per-frame handlers run at the start of every frame pass.
    void addFrameHandler(const Owner& owner, const std::string& handlerName, FrameAction handler);
    void removeFrameHandler(const Owner& owner, const std::string& handlerName);

    // Glow filter.
    const std::optional<Glow>& glow() const { return glow_; }
    void setGlow(std::optional<Glow> glow) { glow_ = std::move(glow); markChanged(); }
    // A raised clip is drawn above its siblings, and hit before them, while its child index
    // stays: a highlight shows whole over its neighbours without reordering the parent.
    bool raised() const { return raised_; }
    void setRaised(bool v) {
        if (raised_ != v) { raised_ = v; markChanged(); }
    }

    // Text field (only clips placed as text fields have one).
    bool hasTextField() const { return textField_.has_value(); }
    std::string text() const { return textField_ ? textField_->text : std::string(); }
    void setText(const std::string& text);
    const std::optional<TextField>& textField() const { return textField_; }

    // The game's own numbers.
    int num = 0;
    int ind = 0;
    int count = 0;
    int fm = 0;
    double dx = 0;
    double dy = 0;

    // Geometry.
    Matrix localMatrix() const;
    Matrix globalMatrix() const;
    // Where the picture shows the clip may lie off its place by an offset in its parent's
    // units, which nothing but the drawing sees: a host draws the dragged item under the
    // finger between the game's frame passes. Its drawing is placed by drawnMatrix().
    void setDrawnOffset(Point offset);
    Point drawnOffset() const { return drawnOffset_; }
    Matrix drawnMatrix() const;
    Point globalToLocal(Point stagePoint) const;
    // Bounds of what it draws (itself and visible descendants) in stage coordinates.
    Rect stageBounds() const;
    bool overlaps(const Clip& other) const { return stageBounds().intersects(other.stageBounds()); }

    // Runtime internals (used by the stage, the renderer and the hit test).
    void dispatch(PointerEvent& event);
    void runFrameHandlers();
    void advancePlayhead();
    void runQueuedAction(int frame);
    void attach(Clip* parent, bool onStage);
    void detach();
    const Placement* placement() const { return placement_; }
    int placementIndex() const { return placementIndex_; }
    void setPlacement(const Placement* p, int index) { placement_ = p; placementIndex_ = index; }
    void applyTimelineState();
    // Own drawing of the current frame.
    template <typename F>
    void forEachShape(F&& f) const {
        if (!symbol_) return;
        for (const auto& s : symbol_->shapes)
            if (s.frames.contains(frame_)) f(s);
    }
    // A counter bumped on every change that affects the picture, for render caching.
    uint64_t version() const { return version_; }

private:
    struct HandlerEntry {
        PointerEventType type;
        const void* ownerId;
        OwnerToken owner;
        std::string name;
        PointerHandler handler;
    };
    struct FrameHandlerEntry {
        const void* ownerId;
        OwnerToken owner;
        std::string name;
        FrameAction handler;
    };
    struct FrameActionEntry {
        int frame;
        OwnerToken owner;
        FrameAction action;
    };

    void goTo(int frame, bool play);
    void enterFrame(int frame);  // moves the playhead and rebuilds span children
    void syncChildren();
    void runFrameAction(int frame);
    void markChanged();
    Rect ownBounds() const;

    Stage& stage_;
    const Symbol* symbol_;
    std::string name_;
    Clip* parent_ = nullptr;
    bool onStage_ = false;
    std::vector<std::shared_ptr<Clip>> children_;
    const Placement* placement_ = nullptr;
    int placementIndex_ = -1;
    bool scriptedTransform_ = false;

    int frame_ = 1;
    bool playing_ = false;
    std::vector<FrameActionEntry> frameActions_;
    std::vector<HandlerEntry> handlers_;
    std::vector<FrameHandlerEntry> frameHandlers_;

    TransformState transform_;
    bool visible_ = true;
    std::optional<Rect> mask_;
    bool mouseEnabled_ = true;
    bool mouseChildren_ = true;
    bool buttonMode_ = false;
    std::optional<Glow> glow_;
    bool raised_ = false;
    Point drawnOffset_{};
    std::optional<TextField> textField_;
    uint64_t version_ = 0;

    friend class Stage;
};

// A weak reference to a clip: empty once the clip is destroyed, and every operation on an
// empty reference does nothing.
class ClipRef {
public:
    ClipRef() = default;
    ClipRef(Clip* clip) : clip_(clip ? clip->weak_from_this() : std::weak_ptr<Clip>()) {}
    ClipRef(const std::shared_ptr<Clip>& clip) : clip_(clip) {}

    Clip* get() const { return clip_.expired() ? nullptr : clip_.lock().get(); }
    explicit operator bool() const { return !clip_.expired(); }
    bool operator==(const ClipRef& o) const { return get() == o.get(); }
    void reset() { clip_.reset(); }

    void gotoAndStop(int frame) const { if (auto* c = get()) c->gotoAndStop(frame); }
    void gotoAndStop(const std::string& label) const { if (auto* c = get()) c->gotoAndStop(label); }
    void gotoAndPlay(int frame) const { if (auto* c = get()) c->gotoAndPlay(frame); }
    void gotoAndPlay(const std::string& label) const { if (auto* c = get()) c->gotoAndPlay(label); }
    void stop() const { if (auto* c = get()) c->stop(); }
    void play() const { if (auto* c = get()) c->play(); }
    void setVisible(bool v) const { if (auto* c = get()) c->setVisible(v); }
    void setX(double v) const { if (auto* c = get()) c->setX(v); }
    void setY(double v) const { if (auto* c = get()) c->setY(v); }
    void setPosition(double x, double y) const { if (auto* c = get()) c->setPosition(x, y); }
    void setText(const std::string& t) const { if (auto* c = get()) c->setText(t); }
    void setButtonMode(bool v) const { if (auto* c = get()) c->setButtonMode(v); }
    int currentFrame() const { auto* c = get(); return c ? c->currentFrame() : 0; }
    std::string currentLabel() const { auto* c = get(); return c ? c->currentLabel() : std::string(); }
    Clip* child(const std::string& name) const { auto* c = get(); return c ? c->child(name) : nullptr; }

private:
    std::weak_ptr<Clip> clip_;
};

}  // namespace platform
