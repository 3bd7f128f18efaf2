#include "app/window/window_host.h"

#include <SDL.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "app/host_loop.h"
#include "app/session.h"
#include "app/tools/session_recorder.h"
#include "app/window/window_debug_aids.h"
#include "app/window/window_input.h"
#include "app/window/window_picture.h"
#include "app/window/window_presenter.h"
#include "app/window/window_recording.h"
#include "app/window/window_settings.h"
#include "platform/cairo/cairo_canvas.h"
#include "platform/headless/fixed_network.h"
#include "platform/sdl/linux_network.h"
#include "platform/sdl/sdl_browser.h"
#include "platform/sdl/sdl_sound.h"

namespace app {
namespace {

// A second of steady screen: the player is looking, and drawing has settled.
constexpr int kSteadyFramesBeforeTrim = 30;

// Gives the heap's freed pages back. Layers and pictures come and go a megabyte or more
// at a time while the screen changes, and glibc keeps what they leave in the middle of its
// heap, so a window that played a while would hold several megabytes it no longer uses.
void returnFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

// SDL's video and events for as long as the window runs; nothing of SDL outlives it.
class SdlVideo {
public:
    SdlVideo() {
        // The game keeps the screen awake only while it asks to; SDL would from the start.
        SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
        started_ = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    }
    ~SdlVideo() {
        if (started_) SDL_Quit();
    }
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;
    bool started() const { return started_; }

private:
    bool started_ = false;
};

// Without a display SDL falls back to a video driver that draws nowhere: a game that nobody
// can see or close. Such a driver is used only when SDL_VIDEODRIVER asks for it.
bool drawsNowhereUnasked() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return true;
    const std::string name = driver;
    if (name != "offscreen" && name != "dummy") return false;
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    return !asked || std::string(asked).find(name) == std::string::npos;
}

std::filesystem::path dataDirectory(const CommandLine& options) {
    if (options.dataDir) return *options.dataDir;
    if (char* pref = SDL_GetPrefPath("Tarnwick", "Escape")) {
        std::filesystem::path path(pref);
        SDL_free(pref);
        return path;
    }
    std::cerr << "escape-room: no home for saved games (" << SDL_GetError()
              << "); they go to the temporary directory\n";
    return std::filesystem::temp_directory_path() / "tarnwick-escape";
}

// --network down stands in for a device without a connection, so that the game's offline
// messages can be tried on a machine that has one.
std::unique_ptr<platform::NetworkService> makeNetwork(bool up) {
    if (!up) return std::make_unique<platform::FixedNetwork>(false);
    return std::make_unique<platform::LinuxNetwork>();
}

// Debug-log lines go to the terminal the game was started from, as they are written: the
// host's trouble (no sound device, a browser that would not open) always; the game's
// running commentary and how the window is drawn only with ESCAPE_DEBUG_LOG=1.
bool debugLogWanted() {
    const char* value = SDL_getenv("ESCAPE_DEBUG_LOG");
    return value && std::string(value) == "1";
}

// The --record file as the window writes it: a failure is told at once, on the terminal and
// in the window's title, so the player does not play on for a recording that is lost.
class WindowRecording {
public:
    WindowRecording(std::unique_ptr<RecordingFile> file, std::filesystem::path path)
        : file_(std::move(file)), path_(std::move(path)) {}

    std::ostream& stream() { return file_->stream(); }
    // Tells of a failure once, when there is one.
    void tellFailure(WindowPresenter& presenter) {
        if (told_ || file_->failure().empty()) return;
        told_ = true;
        std::cerr << "escape-room: the recording to " << path_.string() << " stopped: " << file_->failure()
                  << "; it ends where it stopped, and its replay will say it was cut short\n";
        presenter.setTitleNote("recording stopped: " + file_->failure());
    }
    // Writes the rest and syncs it to the disk; false, told, when the recording is not whole.
    bool finish(WindowPresenter& presenter) {
        const bool whole = file_->finish();
        tellFailure(presenter);
        return whole;
    }

private:
    std::unique_ptr<RecordingFile> file_;
    std::filesystem::path path_;
    bool told_ = false;
};

// The window's pictures, drawn at the window's resolution where they changed, then shown.
class WindowTarget : public PictureTarget {
public:
    WindowTarget(WindowPresenter& presenter, platform::StageShape shape) : presenter_(presenter), shape_(shape) {}
    bool pictureLost() const override { return presenter_.canvasFresh(); }
    platform::Canvas& beginPicture(const std::vector<platform::Rect>& regions) override {
        canvas_ = presenter_.canvas();
        if (!canvas_) return nowhere_;
        changed_ = beginWindowPicture(*canvas_, regions, shape_);
        return *canvas_;
    }
    void endPicture() override {
        if (canvas_) presenter_.show(changed_);
    }

private:
    WindowPresenter& presenter_;
    platform::StageShape shape_;
    platform::CairoCanvas* canvas_ = nullptr;
    std::vector<platform::PixelRect> changed_;
    // Where a picture goes while the window has no pixels to draw into.
    platform::CairoCanvas nowhere_{1, 1};
};

class WindowLoop {
public:
    WindowLoop(Session& session, WindowPresenter& presenter, platform::NetworkService& network,
               const platform::DebugLog& hostLog, SessionRecorder* recorder, WindowRecording* recording,
               platform::StageShape shape)
        : session_(session), presenter_(presenter), loop_(session, network, hostLog), input_(session, presenter, shape),
          target_(presenter, shape), recorder_(recorder), recording_(recording) {
        loop_.echoGameLog(debugLogWanted());
        loop_.record(recorder);
        input_.record(recorder);
        // The game keeps the screen awake only while it asks to.
        loop_.onKeepAwake([](bool awake) {
            if (awake)
                SDL_DisableScreenSaver();
            else
                SDL_EnableScreenSaver();
        });
    }

    // Returns whether the session's recording, if any, was written whole.
    bool run();

private:
    std::int64_t realMicros() const;
    void updateCursor();
    void waitForInput();
    void closeGame();

    Session& session_;
    WindowPresenter& presenter_;
    HostLoop loop_;
    WindowInput input_;
    WindowTarget target_;
    SessionRecorder* recorder_;
    WindowRecording* recording_;
    WindowDebugAids debugAids_ = WindowDebugAids::fromEnvironment();
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    int steadyFrames_ = 0;  // loop turns since a picture was last drawn
};

bool WindowLoop::run() {
    while (true) {
        if (recording_) recording_->tellFailure(presenter_);
        loop_.step(realMicros());
        if (session_.ended()) break;
        const bool repaint = input_.takeRepaintRequest();
        const bool drew = loop_.present(target_);
        if (!drew && repaint) presenter_.showAgain();
        steadyFrames_ = drew ? 0 : steadyFrames_ + 1;
        if (steadyFrames_ == kSteadyFramesBeforeTrim) returnFreedMemory();
        updateCursor();
        debugAids_.tick(realMicros() / 1000, session_, presenter_);
        loop_.echoLogs();
        waitForInput();
        if (input_.closeRequested()) {
            // The state the player left is what the replay checks; closing has no command.
            if (recorder_) recorder_->finish();
            closeGame();
            break;
        }
        if (session_.ended()) break;
    }
    if (recorder_) recorder_->finish();
    loop_.echoLogs();
    return !recording_ || recording_->finish(presenter_);
}

std::int64_t WindowLoop::realMicros() const {
    auto elapsed = std::chrono::steady_clock::now() - start_;
    return std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count();
}

void WindowLoop::updateCursor() {
    auto mouse = input_.mousePosition();
    platform::SimulatedAds& ads = session_.ads();
    bool hand = false;
    if (mouse && !ads.fullScreenShowing()) {
        const bool overBanner = ads.bannerState() == "showing" && platform::SimulatedAds::kBannerStrip.contains(*mouse);
        hand = overBanner || session_.stage().buttonAt(*mouse);
    }
    presenter_.setHandCursor(hand);
}

void WindowLoop::waitForInput() {
    // Sleep until the stage has something to do (a frame pass or a timer) or input comes.
    const std::int64_t waitMicros = loop_.nextDueRealMicros() - realMicros();
    const int timeoutMs = int(std::clamp<std::int64_t>((waitMicros + 999) / 1000, 0, 1000));
    SDL_Event event;
    if (!SDL_WaitEventTimeout(&event, timeoutMs)) return;
    // The stage may have slept through frame passes with nothing to show: it catches up
    // first, so that the input lands when it came.
    loop_.step(realMicros());
    input_.handle(event);
    while (SDL_PollEvent(&event)) input_.handle(event);
}

void WindowLoop::closeGame() {
    // The game ends as its own exit dialog would, saving what it saves on the way out.
    if (platform::Game* game = session_.game()) session_.stage().invoke([game] { game->closeRequested(); });
}

}  // namespace

int runWindowed(const platform::Library& library, const levels::LevelCatalog& levels, const CommandLine& options) {
    // A --record that cannot be written is refused before anything opens.
    std::optional<WindowRecording> recording;
    if (options.record) {
        std::string error;
        std::unique_ptr<RecordingFile> file = RecordingFile::open(*options.record, error);
        if (!file) {
            std::cerr << "escape-room: " << error << "\n";
            return 2;
        }
        recording.emplace(std::move(file), *options.record);
    }
    SdlVideo video;
    if (!video.started()) {
        std::cerr << "escape-room: cannot start SDL video: " << SDL_GetError() << "\n";
        return 1;
    }
    if (drawsNowhereUnasked()) {
        std::cerr << "escape-room: no display to open the window on; --script plays a session headless\n";
        return 1;
    }
    std::string error;
    std::unique_ptr<WindowPresenter> presenter = WindowPresenter::open(options.scale, error);
    if (!presenter) {
        std::cerr << "escape-room: " << error << "\n";
        return 1;
    }
    platform::DebugLog hostLog;
    if (debugLogWanted()) hostLog.write("window drawn by " + presenter->description());
    platform::SdlSound sound(&hostLog);
    platform::SdlBrowser browser(&hostLog, ESCAPE_PAGES_DIR);  // the pages `make walkthroughs` writes
    std::unique_ptr<platform::NetworkService> network = makeNetwork(options.networkUp);
    SessionOptions sessionOptions{dataDirectory(options), options.adMode, options.bare, {}, &levels};
    std::optional<platform::StageShape> askedShape;
    if (options.keepShape)
        askedShape = *options.keepShape ? platform::StageShape::Kept : platform::StageShape::Stretched;
    const platform::StageShape shape = windowStageShape(sessionOptions.dataDir, askedShape);
    Session session(library, sessionOptions, sound, browser, *network);
    session.start();
    std::optional<SessionRecorder> recorder;
    if (recording)
        recorder.emplace(session, recording->stream(),
                         replayOptions(options.adMode, networkReportsUp(*network), options.bare));
    const bool recordedWhole =
        WindowLoop(session, *presenter, *network, hostLog, recorder ? &*recorder : nullptr,
                   recording ? &*recording : nullptr, shape)
            .run();
    return recordedWhole ? 0 : 1;
}

}  // namespace app
