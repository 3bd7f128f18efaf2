#pragma once
// The stage: the display root, one loop of frame passes at the stage frame rate, timers
// and tweens on one clock, the queue of frame actions, and pointer input.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/clip.h"
#include "platform/runtime/library.h"
#include "platform/runtime/scheduler.h"
#include "platform/render/touch_feedback.h"
#include "platform/runtime/tweens.h"

namespace platform {

class Stage {
public:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 480;

    explicit Stage(const Library& library);
    ~Stage();

    const Library& library() const { return library_; }
    int frameRate() const { return frameRate_; }

    // A fresh clip of a symbol at its first frame, children built. Null if unknown.
    std::shared_ptr<Clip> instantiate(const std::string& symbolId, const std::string& name = {});
    // The clip at the top of the display; adding it puts its tree on stage.
    void setRoot(std::shared_ptr<Clip> root);
    Clip* root() const { return root_.get(); }

    // Time. Frame pass k happens at k / frameRate seconds; timers fire at their due time,
    // before a frame pass due at the same instant.
    std::int64_t nowMicros() const { return now_; }
    double nowMs() const { return double(now_) / 1000.0; }
    void advanceTo(std::int64_t micros);
    void advanceBy(double ms);
    void runFrames(int count);
    std::uint64_t framePasses() const { return framePasses_; }
    std::int64_t nextFrameTime() const;
    std::int64_t lastFrameTime() const;
    // Whether per-frame handlers run at the frame passes (a dragged item follows the finger).
    bool perFrameHandlersRunning() const;
    // Whether the next frame pass has anything to do that a player could see or the game
    // could hear: per-frame handlers, queued actions, tweens, touch feedback that changes
    // with time, or a playing clip that `matters` (it shows, or has frame actions to run).
    // Without any, frame passes may wait and run together when something else is due.
    bool framePassWanted(const std::function<bool(const Clip&)>& matters) const;

    Scheduler& timers() { return timers_; }
    Tweens& tweens() { return tweens_; }

    // Runs a handler as the current one; actions it queued run right after it.
    void invoke(const std::function<void()>& handler);
    void queueFrameAction(Clip* clip, int frame);

    // Pointer input at stage coordinates.
    void pointerPress(Point p);
    void pointerMove(Point p);
    void pointerRelease(Point p);
    Point pointer() const { return pointer_; }
    // The clip that a pointer event at p would go to, or null.
    Clip* eventTarget(Point p) const;
    bool buttonAt(Point p) const;
    // The nearest clip in button mode that a press at p would reach, or null.
    Clip* buttonUnder(Point p) const;

    // What the player sees of taps and of input held back; drawn by the hosts, never a clip.
    TouchFeedback& touchFeedback() { return feedback_; }
    const TouchFeedback& touchFeedback() const { return feedback_; }

    // Bumped whenever something that affects the picture changes.
    std::uint64_t pictureVersion() const { return pictureVersion_; }
    void markPictureChanged() { ++pictureVersion_; }

    // Registries kept by clips.
    void registerPlaying(Clip* clip);
    void registerFrameHandlers(Clip* clip);

private:
    void framePass();
    void drainQueue();
    void noticeInputGate();
    Clip* hitClip(Clip& clip, Point stagePoint, Clip* forcedTarget) const;
    void dispatch(PointerEventType type, Clip* target, Point p);

    const Library& library_;
    int frameRate_;
    std::shared_ptr<Clip> root_;
    Scheduler timers_;
    Tweens tweens_;
    std::int64_t now_ = 0;
    std::uint64_t framePasses_ = 0;
    int invokeDepth_ = 0;
    struct Queued {
        std::weak_ptr<Clip> clip;
        int frame;
    };
    std::vector<Queued> queue_;
    std::vector<std::weak_ptr<Clip>> playing_;
    std::vector<std::weak_ptr<Clip>> frameHandlerClips_;
    std::vector<std::shared_ptr<Clip>> passScratch_;
    Point pointer_;
    std::weak_ptr<Clip> pressTarget_;
    std::uint64_t pictureVersion_ = 1;
    TouchFeedback feedback_;
};

}  // namespace platform
