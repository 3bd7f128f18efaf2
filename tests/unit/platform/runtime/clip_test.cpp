// The timeline semantics the game relies on.
#include <gtest/gtest.h>

#include "platform/runtime/stage.h"

using namespace platform;

namespace {

// The tests' numbers come from these positions. The button covers 110 to 120 on both axes of the
// stage, inside the panel's 100 to 200. The box named clipped is 40 wide after its scale, from 300
// to 340, but its mask leaves 300 to 320. In Timeline, early lives on frames 1 to 2 and late on 3
// to 6, while moving goes from x 0 at frame 1 to x 40 at frame 5.
const char* kLibrary = R"({
  "frameRate": 30,
  "symbols": {
    "Box": {"shapes": [{"rect": [0, 0, 10, 10], "fill": "#f00"}]},
    "Strip": {"frames": 3, "shapes": [{"rect": [0, 0, 20, 20], "fill": "#0f0"}]},
    "Timeline": {
      "frames": 6,
      "labels": {"a1": 1, "a2": 3, "a3": 5},
      "shapes": [{"rect": [0, 0, 100, 100], "fill": "#00f"}],
      "children": [
        {"name": "early", "symbol": "Box", "frames": [1, 2]},
        {"name": "late", "symbol": "Box", "frames": [3, 6], "x": 50, "y": 50},
        {"name": "moving", "symbol": "Box", "frames": [1, 5], "keys": [{"frame": 1, "x": 0}, {"frame": 5, "x": 40}]},
        {"name": "strip", "symbol": "Strip"}
      ]
    },
    "Root": {
      "shapes": [{"rect": [0, 0, 800, 480], "fill": "#000"}],
      "children": [
        {"name": "panel", "symbol": "Panel", "x": 100, "y": 100},
        {"name": "clipped", "symbol": "Box", "x": 300, "y": 300, "scale": 4, "mask": [300, 300, 20, 20]},
        {"name": "tl", "symbol": "Timeline", "x": 500, "y": 0}
      ]
    },
    "Panel": {
      "shapes": [{"rect": [0, 0, 100, 100], "fill": "#888"}],
      "children": [{"name": "button", "symbol": "Box", "x": 10, "y": 10}]
    }
  }
})";

// Builds a new stage for each test, with the timeline tl held at frame 1. Members are destroyed in
// reverse order of declaration: the owner first, which ends what was registered under it, then the
// stage, then the library the stage was built from.
class ClipTest : public ::testing::Test {
protected:
    ClipTest() {
        library.loadText(kLibrary, "test.json");
        library.resolve();
        stage = std::make_unique<Stage>(library);
        stage->setRoot(stage->instantiate("Root", "root"));
        root = stage->root();
        tl = root->child("tl");
        // Stops tl alone. Its child strip plays on, which the wrapping and frame pass tests need.
        tl->stop();
    }
    // Runs code as a handler would run, so queued actions come right after it.
    void handler(const std::function<void()>& f) { stage->invoke(f); }

    Library library;
    std::unique_ptr<Stage> stage;
    Owner owner;
    Clip* root = nullptr;
    Clip* tl = nullptr;
};

TEST_F(ClipTest, GoToRunsTheDestinationActionOnceButNotForTheFrameShown) {
    struct Case {
        const char* label;
        int expectedRuns;
    };
    // From frame 1, a2 is a move to frame 3 and runs its action; a1 is the frame already shown and
    // runs nothing.
    for (Case c : {Case{"a2", 1}, Case{"a1", 0}}) {
        int runs = 0;
        // Back to frame 1, since the case before may have left the playhead on frame 3.
        tl->gotoAndStop(1);
        handler([&] { tl->setFrameAction(owner, tl->frameOfLabel(c.label), [&] { ++runs; }); });
        runs = 0;  // attaching to the frame shown queues one run; count only the go-to
        handler([&] { tl->gotoAndStop(c.label); });
        EXPECT_EQ(runs, c.expectedRuns) << c.label;
        // The action holds a reference to runs, which ends with this pass of the loop, so it must
        // not stay on the clip.
        tl->clearFrameAction(tl->frameOfLabel(c.label));
    }
}

TEST_F(ClipTest, AttachingToTheFrameShownRunsOnceAfterTheHandlerEvenWhenStopped) {
    std::vector<std::string> order;
    // Frame 1 is the one shown, so only its action is queued. It waits until the handler returns,
    // when everything else the handler binds is in place.
    handler([&] {
        tl->setFrameAction(owner, 1, [&] { order.push_back("a1 action"); });
        tl->setFrameAction(owner, 3, [&] { order.push_back("a2 action"); });
        order.push_back("binding done");
    });
    EXPECT_EQ(order, (std::vector<std::string>{"binding done", "a1 action"}));
    stage->runFrames(3);
    EXPECT_EQ(order.size(), 2u) << "a stopped clip runs the queued action once, not every frame";
}

TEST_F(ClipTest, AttachingReplacesAndDroppedOwnersActionsNeverRun) {
    int first = 0, second = 0;
    {
        // Leaving this block destroys the owner, and the action set under it goes too, though the
        // clip lives on.
        Owner shortLived;
        tl->setFrameAction(shortLived, 3, [&] { ++first; });
    }
    handler([&] { tl->gotoAndStop("a2"); });
    EXPECT_EQ(first, 0) << "the owner is gone";
    // Going to the frame already shown runs nothing, so the clip has to leave frame 3 before the
    // second half can go there again.
    tl->gotoAndStop(1);
    tl->setFrameAction(owner, 3, [&] { ++first; });
    tl->setFrameAction(owner, 3, [&] { ++second; });
    handler([&] { tl->gotoAndStop(3); });
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(ClipTest, ChildrenLiveOnTheirSpanAndAreBuiltBeforeTheDestinationAction) {
    // A ClipRef notices when its clip is destroyed and then tests false, where a raw pointer from
    // child would be left dangling.
    ClipRef early(tl->child("early"));
    ASSERT_TRUE(early);
    EXPECT_EQ(tl->child("late"), nullptr);
    bool lateSeenByAction = false;
    tl->setFrameAction(owner, 3, [&] { lateSeenByAction = tl->child("late") != nullptr; });
    handler([&] { tl->gotoAndStop(3); });
    EXPECT_TRUE(lateSeenByAction);
    EXPECT_FALSE(early) << "leaving the span destroys the child";
    early.gotoAndStop(2);  // an empty handle does nothing
    early.setVisible(false);

    Clip* late = tl->child("late");
    late->setVisible(false);
    late->num = 7;
    ClipRef oldLate(late);
    // Frame 1 lies outside late's span of 3 to 6, so the clip is destroyed here and frame 4 builds
    // another of the same name. The old handle does not pass over to it, and the hidden state and
    // the num of 7 are lost.
    tl->gotoAndStop(1);
    tl->gotoAndStop(4);
    ASSERT_NE(tl->child("late"), nullptr);
    EXPECT_FALSE(oldLate);
    EXPECT_TRUE(tl->child("late")->visible()) << "re-entering the span builds the child afresh";
    EXPECT_EQ(tl->child("late")->num, 0);
}

TEST_F(ClipTest, PlayingClipsWrapToFrameOneAndKeyframesInterpolate) {
    Clip* strip = tl->child("strip");
    ASSERT_TRUE(strip->isPlaying()) << "timeline children play from their first frame";
    // Strip has 3 frames: two passes take it from 1 to 3 and the third wraps it to 1.
    stage->runFrames(2);
    EXPECT_EQ(strip->currentFrame(), 3);
    stage->runFrames(1);
    EXPECT_EQ(strip->currentFrame(), 1);
    strip->stop();
    stage->runFrames(2);
    strip->play();
    stage->runFrames(1);
    EXPECT_EQ(strip->currentFrame(), 2) << "a stopped clip told to play moves on";

    tl->gotoAndStop(3);
    // Frame 3 is two of the four steps between the keys at frames 1 and 5: 0 + 40 * 2 / 4 = 20.
    EXPECT_DOUBLE_EQ(tl->child("moving")->x(), 20);
    EXPECT_EQ(tl->currentLabel(), "a2");
    tl->gotoAndStop(4);
    EXPECT_EQ(tl->currentLabel(), "a2") << "the latest label at or before the playhead";
    // Without this the key at frame 5 would put the clip at x 40.
    tl->child("moving")->setX(3);
    tl->gotoAndStop(5);
    EXPECT_DOUBLE_EQ(tl->child("moving")->x(), 3) << "code-placed clips leave the timeline's control";
}

TEST_F(ClipTest, PointerEventsBubbleAndRegistrationsAreSingle) {
    Clip* panel = root->child("panel");
    Clip* button = panel->child("button");
    std::vector<std::string> seen;
    button->addHandler(PointerEventType::Click, owner, "onButton", [&](PointerEvent& e) {
        seen.push_back("button:" + e.target->name());
    });
    // The same owner, event and name as above, so one click still makes one call.
    button->addHandler(PointerEventType::Click, owner, "onButton", [&](PointerEvent& e) {
        seen.push_back("button:" + e.target->name());
    });
    panel->addHandler(PointerEventType::Click, owner, "onPanel", [&](PointerEvent& e) {
        // The panel gets the button's click as it bubbles up; currentTarget is the clip whose
        // handler is running.
        seen.push_back("panel:" + e.currentTarget->name());
    });
    stage->pointerPress({115, 115});
    stage->pointerRelease({115, 115});
    EXPECT_EQ(seen, (std::vector<std::string>{"button:button", "panel:panel"}));

    seen.clear();
    stage->pointerPress({115, 115});
    // This point is still on the panel but off the button, so even the panel, which holds both
    // points, gets no click.
    stage->pointerRelease({150, 150});
    EXPECT_TRUE(seen.empty()) << "a click needs press and release on the same clip";
}

TEST_F(ClipTest, InputSwitchesDecideWhoReceivesATap) {
    Clip* panel = root->child("panel");
    Clip* button = panel->child("button");
    struct Case {
        bool panelChildren, rootEnabled;
        Clip* expected;
    };
    for (Case c : {Case{true, true, button}, Case{false, true, panel}, Case{true, false, nullptr}}) {
        panel->setMouseChildren(c.panelChildren);
        // The root's own shape covers the whole stage, so both switches go off together: one for
        // the root itself, the other for what it holds.
        root->setMouseEnabled(c.rootEnabled);
        root->setMouseChildren(c.rootEnabled);
        EXPECT_EQ(stage->eventTarget({115, 115}), c.expected);
    }
}

TEST_F(ClipTest, MasksClipHitsAndBounds) {
    Clip* clipped = root->child("clipped");
    EXPECT_EQ(stage->eventTarget({310, 310}), clipped);
    // 335 is within the box's unmasked 300 to 340. The root's shape lies there too, so the check
    // is just that clipped is not the one hit.
    EXPECT_NE(stage->eventTarget({335, 335}), clipped) << "outside the mask nothing is hit";
    Rect b = clipped->stageBounds();
    EXPECT_DOUBLE_EQ(b.w, 20);
    EXPECT_DOUBLE_EQ(b.h, 20);
}

TEST_F(ClipTest, ChildIndexAndBoundsInStageCoordinates) {
    Clip* panel = root->child("panel");
    EXPECT_EQ(root->childIndex(panel), 0);
    root->setChildIndex(panel, root->numChildren() - 1);
    EXPECT_EQ(root->childIndex(panel), 2);
    Rect b = panel->child("button")->stageBounds();
    EXPECT_DOUBLE_EQ(b.x, 110);
    EXPECT_DOUBLE_EQ(b.y, 110);
    EXPECT_TRUE(panel->child("button")->overlaps(*panel));
    EXPECT_FALSE(panel->overlaps(*root->child("clipped")));
}

TEST_F(ClipTest, TimersFireInDueOrderBeforeTheFramePassOfTheSameInstant) {
    std::vector<std::string> order;
    stage->timers().delay(owner, 100, [&] { order.push_back("100"); });
    stage->timers().delay(owner, 50, [&] { order.push_back("50a"); });
    stage->timers().delay(owner, 50, [&] { order.push_back("50b"); });
    TimerId every = stage->timers().interval(owner, 40, [&] { order.push_back("tick"); });
    stage->advanceBy(100);
    // The interval falls due at 40 and 80, around the two delays at 50, which keep the order they
    // were added in. Its next run would be at 120, past the 100 ms advanced.
    EXPECT_EQ(order, (std::vector<std::string>{"tick", "50a", "50b", "tick", "100"}));
    stage->timers().cancel(every);
    order.clear();
    stage->advanceBy(200);
    EXPECT_TRUE(order.empty());

    // 1000 ms at 30 frames a second is frame pass 30 exactly: the timer goes first.
    int framesAtTimer = -1;
    stage->timers().delay(owner, 1000 - stage->nowMs(), [&] { framesAtTimer = int(stage->framePasses()); });
    stage->advanceBy(1000 - stage->nowMs());
    EXPECT_EQ(framesAtTimer, 29);
}

// A host sleeps through frame passes that do nothing anyone could see or hear.
TEST_F(ClipTest, FramePassesAreWantedOnlyForWorkThatShowsOrRuns) {
    Clip* strip = tl->child("strip");
    ASSERT_TRUE(strip->isPlaying());
    const auto nothingShows = [](const Clip&) { return false; };
    const auto stripShows = [&](const Clip& c) { return &c == strip; };
    EXPECT_TRUE(stage->framePassWanted(stripShows)) << "a playing clip that shows";
    EXPECT_FALSE(stage->framePassWanted(nothingShows)) << "a playing clip that shows nowhere";
    strip->stop();
    EXPECT_FALSE(stage->framePassWanted(stripShows)) << "a still clip";

    // Tweens and frame handlers want passes whatever the predicate says about clips, so
    // nothingShows serves from here on.
    stage->tweens().start(owner, root->child("panel"), TweenProperty::X, 300, 100, Easing::Linear);
    EXPECT_TRUE(stage->framePassWanted(nothingShows)) << "a tween";
    stage->advanceBy(150);
    EXPECT_FALSE(stage->framePassWanted(nothingShows)) << "a tween that has ended";

    root->addFrameHandler(owner, "follow", [] {});
    EXPECT_TRUE(stage->framePassWanted(nothingShows)) << "a per-frame handler";
    EXPECT_TRUE(stage->perFrameHandlersRunning());
    root->removeFrameHandler(owner, "follow");
    EXPECT_FALSE(stage->framePassWanted(nothingShows));
}

TEST_F(ClipTest, TimersDueCloseTogetherAreFoundTogether) {
    stage->timers().delay(owner, 100, [] {});
    stage->timers().delay(owner, 110, [] {});
    stage->timers().delay(owner, 200, [] {});
    // Due times are in microseconds, while delays are given in milliseconds. lastDueBy gives the
    // latest due time not after its limit: 116667 takes in 110000 but not 200000, and 99999 comes
    // before the first.
    EXPECT_EQ(stage->timers().nextDue(), 100000);
    EXPECT_EQ(stage->timers().lastDueBy(100000 + 16667), 110000);
    EXPECT_EQ(stage->timers().lastDueBy(99999), std::nullopt);
    EXPECT_EQ(stage->timers().lastDueBy(1000000), 200000);
}

TEST_F(ClipTest, DroppingAnOwnerEndsItsTimersTweensAndHandlers) {
    int fired = 0;
    Clip* button = root->child("panel")->child("button");
    {
        // No time passes while level lives, so everything registered below ends before it could
        // run once, and the button has not been moved when the tap comes.
        Owner level;
        stage->timers().delay(level, 10, [&] { ++fired; });
        stage->timers().interval(level, 10, [&] { ++fired; });
        stage->tweens().start(level, button, TweenProperty::X, 100, 100, Easing::Linear, [&] { ++fired; });
        button->addHandler(PointerEventType::Click, level, "h", [&](PointerEvent&) { ++fired; });
    }
    stage->advanceBy(500);
    stage->pointerPress({115, 115});
    stage->pointerRelease({115, 115});
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(stage->timers().liveCount(), 0u);
}

TEST_F(ClipTest, SineEaseInTweenReachesItsTargetAndCallsBack) {
    Clip* button = root->child("panel")->child("button");
    bool done = false;
    stage->tweens().start(owner, button, TweenProperty::Y, 110, 500, Easing::SineIn, [&] { done = true; });
    stage->advanceBy(250);
    // The way from y 10 to 110 is 100, so at half the time an even speed would be at 60; a sine
    // ease-in has covered less than a third of the way by then.
    EXPECT_LT(button->y(), 10 + 100 * 0.5) << "ease-in is slow at first";
    EXPECT_FALSE(done);
    stage->advanceBy(260);
    EXPECT_DOUBLE_EQ(button->y(), 110);
    EXPECT_TRUE(done);
}

TEST_F(ClipTest, FinishingAClipsTweensPutsItAtTheirEndsAndCallsBackOnce) {
    Clip* button = root->child("panel")->child("button");
    Clip* panel = root->child("panel");
    int done = 0, panelDone = 0;
    stage->tweens().start(owner, button, TweenProperty::X, 300, 500, Easing::SineIn);
    stage->tweens().start(owner, button, TweenProperty::Y, 200, 500, Easing::SineIn, [&] { ++done; });
    stage->tweens().start(owner, panel, TweenProperty::X, 0, 500, Easing::Linear, [&] { ++panelDone; });
    stage->advanceBy(100);
    // Ends both of the button's tweens 400 ms early, each at its own target, and leaves the
    // panel's alone.
    stage->tweens().finish(button);
    EXPECT_DOUBLE_EQ(button->x(), 300);
    EXPECT_DOUBLE_EQ(button->y(), 200);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(stage->tweens().active(button));
    // Moved from code afterwards, the clip stays put; the other clip's tween runs on.
    button->setPosition(5, 6);
    // This makes 600 ms in all, past the 500 of the tweens started here, so one left on the button
    // would have moved it off 5, 6.
    stage->advanceBy(500);
    EXPECT_DOUBLE_EQ(button->x(), 5);
    EXPECT_DOUBLE_EQ(button->y(), 6);
    EXPECT_EQ(done, 1);
    EXPECT_DOUBLE_EQ(panel->x(), 0);
    EXPECT_EQ(panelDone, 1);
    // Nothing left to finish: nothing happens.
    stage->tweens().finish(button);
    EXPECT_EQ(done, 1);
}

}  // namespace
