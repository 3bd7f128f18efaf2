// The window's input routing on SDL's dummy video driver: a real window object and a real
// session of the runtime's test library, fed the events SDL would deliver.
#include "app/window/window_input.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/headless/fixed_network.h"
#include "platform/headless/headless_services.h"

namespace app {
namespace {

constexpr int kScale = 2;  // the window is 1600x960: every coordinate is halved

// A button event in window pixels. SDL_TOUCH_MOUSEID as `which` marks a mouse event that SDL made
// from a touch.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// Finger positions are fractions of the window from 0 to 1, not pixels as for the mouse, so the
// window scale plays no part in them.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event windowEvent(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    return e;
}

SDL_Event plain(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

// SDL sends further key-down events while a key is held; `repeat` marks such an event.
SDL_Event keyDown(SDL_Keycode key, Uint16 mod = KMOD_NONE, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// Builds a presenter, a session and the input router for each test, then listens on the session's
// lifecycle and on the lamp clip. Tests feed events through the router and judge it by what those
// listeners recorded and by the stage's pointer.
class WindowInputTest : public ::testing::Test {
protected:
    // The library is static and loaded once for the suite; each test's session is made from it.
    static void SetUpTestSuite() { library_.loadDirectory(std::filesystem::path(ESCAPE_TEST_FIXTURES) / "runtime"); }

    void SetUp() override {
        // SDL_Init picks the video driver, so the variable has to be set before it. The dummy
        // driver needs no display.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        std::string error;
        presenter_ = WindowPresenter::open(kScale, error);
        // A fatal failure here skips the test body but not TearDown, which therefore has to cope
        // with members that are still null.
        ASSERT_TRUE(presenter_) << error;
        std::random_device random;
        // The random suffix keeps test processes that run at the same time from sharing one data
        // directory.
        dataDir_ = std::filesystem::temp_directory_path() / ("escape-window-test-" + std::to_string(random()));
        session_ = std::make_unique<Session>(library_, SessionOptions{dataDir_, platform::AdMode::Fill, true, {}},
                                             sound_, browser_, network_);
        session_->start();
        input_ = std::make_unique<WindowInput>(*session_, *presenter_);

        // Registered after start(), so heard_ holds nothing that was fired while the session was
        // starting.
        auto& lifecycle = session_->lifecycle();
        lifecycle.on(platform::LifecycleEvent::Deactivate, owner_, "test", [this] { heard_.push_back("deactivate"); });
        lifecycle.on(platform::LifecycleEvent::Activate, owner_, "test", [this] { heard_.push_back("activate"); });
        lifecycle.on(platform::LifecycleEvent::DisplayActivate, owner_, "test",
                     [this] { heard_.push_back("display"); });
        lifecycle.onKey(owner_, "test", [this](platform::KeyEvent& e) { keys_.push_back(e.key); });
        // The lamp is a circle of radius 40 around stage (200, 240): window (400, 480).
        lamp()->addHandler(platform::PointerEventType::Click, owner_, "test", [this](platform::PointerEvent&) {
            ++lampClicks_;
        });
    }

    void TearDown() override {
        // The router was built on the session and the presenter, so it goes before them. The
        // presenter has to go before SDL_Quit, which shuts down the video system its window
        // belongs to.
        input_.reset();
        session_.reset();
        presenter_.reset();
        SDL_Quit();
        // With an error code, remove_all reports a failure there instead of throwing out of
        // TearDown.
        std::error_code ignored;
        std::filesystem::remove_all(dataDir_, ignored);
    }

    platform::Clip* lamp() { return session_->stage().root()->find("lamp"); }
    void feed(const std::vector<SDL_Event>& events) {
        for (const SDL_Event& e : events) input_->handle(e);
    }

    static inline platform::Library library_;
    std::filesystem::path dataDir_;
    platform::CountingSound sound_;
    platform::RecordingBrowser browser_;
    platform::FixedNetwork network_{true};
    std::unique_ptr<WindowPresenter> presenter_;
    std::unique_ptr<Session> session_;
    std::unique_ptr<WindowInput> input_;
    platform::Owner owner_;
    std::vector<std::string> heard_;
    std::vector<platform::Key> keys_;
    int lampClicks_ = 0;
};

TEST_F(WindowInputTest, PointerEventsArriveAtStageCoordinates) {
    struct Case {
        const char* what;
        std::vector<SDL_Event> events;
        double stageX, stageY;
    };
    // The cases share one router and run in order: finger 7 goes down, moves and lifts over three
    // of them. Mouse pixels are halved, so 1200, 120 becomes 600, 60; finger fractions are
    // multiplied by the stage size, so 0.25, 0.5 becomes 200, 240. The last three events must be
    // ignored, so they expect the 400, 480 at which the finger lifted; if one were let through,
    // the pointer would move to 5, 5.
    const Case cases[] = {
        {"mouse press", {mouseButton(SDL_MOUSEBUTTONDOWN, 800, 480)}, 400, 240},
        {"mouse release", {mouseButton(SDL_MOUSEBUTTONUP, 1600, 960)}, 800, 480},
        {"mouse motion", {mouseMotion(1200, 120)}, 600, 60},
        {"finger, in fractions of the window", {finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f)}, 200, 240},
        {"the finger moving", {finger(SDL_FINGERMOTION, 7, 0.75f, 0.25f)}, 600, 120},
        {"the finger lifting", {finger(SDL_FINGERUP, 7, 0.5f, 1.0f)}, 400, 480},
        {"the mouse copy of a touch", {mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID)}, 400, 480},
        {"the mouse copy of a finger moving", {mouseMotion(10, 10, SDL_TOUCH_MOUSEID)}, 400, 480},
        {"the right button", {mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, 0, SDL_BUTTON_RIGHT)}, 400, 480},
    };
    for (const Case& c : cases) {
        feed(c.events);
        EXPECT_DOUBLE_EQ(session_->stage().pointer().x, c.stageX) << c.what;
        EXPECT_DOUBLE_EQ(session_->stage().pointer().y, c.stageY) << c.what;
    }
}

TEST_F(WindowInputTest, ATapIsOneClickWhetherByMouseOrByFinger) {
    // 400, 480 in the window is 200, 240 on the stage, the lamp's centre; the finger's 0.25, 0.5
    // below is the same point.
    feed({mouseButton(SDL_MOUSEBUTTONDOWN, 400, 480), mouseButton(SDL_MOUSEBUTTONUP, 400, 480)});
    EXPECT_EQ(lampClicks_, 1) << "mouse";

    // SDL follows each finger event with a mouse copy of it; only the finger counts.
    feed({finger(SDL_FINGERDOWN, 3, 0.25f, 0.5f), mouseButton(SDL_MOUSEBUTTONDOWN, 400, 480, SDL_TOUCH_MOUSEID),
          finger(SDL_FINGERUP, 3, 0.25f, 0.5f), mouseButton(SDL_MOUSEBUTTONUP, 400, 480, SDL_TOUCH_MOUSEID)});
    EXPECT_EQ(lampClicks_, 2) << "finger";
}

TEST_F(WindowInputTest, OnlyTheFirstFingerDownIsThePointer) {
    // Finger 2 presses, moves and lifts while finger 1 is still down. None of it may move the
    // pointer from 0.25 * 800 = 200, 0.5 * 480 = 240.
    feed({finger(SDL_FINGERDOWN, 1, 0.25f, 0.5f), finger(SDL_FINGERDOWN, 2, 0.9f, 0.9f),
          finger(SDL_FINGERMOTION, 2, 0.8f, 0.8f), finger(SDL_FINGERUP, 2, 0.8f, 0.8f)});
    EXPECT_DOUBLE_EQ(session_->stage().pointer().x, 200);
    EXPECT_DOUBLE_EQ(session_->stage().pointer().y, 240);

    feed({finger(SDL_FINGERUP, 1, 0.25f, 0.5f)});
    // The click shows that finger 1's press on the lamp was still open: the lift of finger 2 had
    // not ended it.
    EXPECT_EQ(lampClicks_, 1);

    // Once it lifted, the next finger down takes over.
    feed({finger(SDL_FINGERDOWN, 2, 0.5f, 0.5f)});
    EXPECT_DOUBLE_EQ(session_->stage().pointer().x, 400);
}

TEST_F(WindowInputTest, LosingAndRegainingFocusDeactivatesAndActivatesOnce) {
    struct Case {
        const char* what;
        std::vector<SDL_Event> events;
        std::vector<std::string> heard;
    };
    // Each change of state is told twice in the first two cases, yet is expected only once. Both
    // cases end with the application active again, which the third relies on: a gain of focus with
    // no loss before it must fire nothing.
    const Case cases[] = {
        {"window focus, each change twice",
         {windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), windowEvent(SDL_WINDOWEVENT_FOCUS_LOST),
          windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)},
         {"deactivate", "activate", "display"}},
        {"a phone's background and foreground, with the focus changes around them",
         {plain(SDL_APP_WILLENTERBACKGROUND), windowEvent(SDL_WINDOWEVENT_FOCUS_LOST),
          plain(SDL_APP_DIDENTERFOREGROUND), windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)},
         {"deactivate", "activate", "display"}},
        {"focus gained without having been lost", {windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)}, {}},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so that a case is judged on its own events alone.
        heard_.clear();
        feed(c.events);
        EXPECT_EQ(heard_, c.heard) << c.what;
    }
}

TEST_F(WindowInputTest, AFullScreenAdThatHoldsTheBackgroundIsLeftToBringItBack) {
    // The simulated ad deactivates the application while its card is up.
    session_->lifecycle().fire(platform::LifecycleEvent::Deactivate);
    // Drops the "deactivate" that the line above has just recorded.
    heard_.clear();
    feed({windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)});
    EXPECT_TRUE(heard_.empty());
}

TEST_F(WindowInputTest, KeysGoToTheLifecycleOncePerPress) {
    // Five key events give four keys: the held Escape's repeat is dropped. Escape arrives as Back,
    // Ctrl+F as Search and the menu key as Menu, while a plain letter is still passed on, as
    // Other.
    feed({keyDown(SDLK_ESCAPE), keyDown(SDLK_ESCAPE, KMOD_NONE, true), keyDown(SDLK_f, KMOD_LCTRL),
          keyDown(SDLK_MENU), keyDown(SDLK_a)});
    const std::vector<platform::Key> expected{platform::Key::Back, platform::Key::Search, platform::Key::Menu,
                                              platform::Key::Other};
    EXPECT_EQ(keys_, expected);
    EXPECT_FALSE(session_->ended()) << "Back alone does not end the application";
    EXPECT_FALSE(input_->closeRequested());
}

TEST_F(WindowInputTest, ClosingTheWindowIsAskedForByEitherEvent) {
    for (const SDL_Event& close : {plain(SDL_QUIT), windowEvent(SDL_WINDOWEVENT_CLOSE)}) {
        // A new router for each event, so that the request made by the first cannot make the
        // second pass.
        WindowInput fresh(*session_, *presenter_);
        EXPECT_FALSE(fresh.closeRequested());
        fresh.handle(close);
        EXPECT_TRUE(fresh.closeRequested()) << close.type;
    }
}

TEST_F(WindowInputTest, TheMousePositionForTheCursorIsForgottenWhenTheMouseLeaves) {
    // Empty until the mouse first moves. The position is in stage units, so 400 in the window
    // reads as 200, and the leave event empties it again.
    EXPECT_FALSE(input_->mousePosition());
    feed({mouseMotion(400, 480)});
    ASSERT_TRUE(input_->mousePosition());
    EXPECT_DOUBLE_EQ(input_->mousePosition()->x, 200);
    feed({windowEvent(SDL_WINDOWEVENT_LEAVE)});
    EXPECT_FALSE(input_->mousePosition());
}

}  // namespace
}  // namespace app
