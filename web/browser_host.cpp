// The game in a phone's browser: the window host's loop (app/host_loop.h), woken by the
// page only when something is due (a timer, a frame pass with work, an input, a page
// event) and drawn at the next animation frame through the Canvas 2D backend at the
// screen's pixel density, with the page's pointer, key, visibility and network events as
// input. A still page sleeps; a dragged item is drawn at every animation frame. The
// page's side (web/site/page.js) delivers those events by the functions exported below, so that
// everything the game does in answer (opening an address above all) happens inside the
// browser's own event handler. With ?record on the page's address the session is recorded
// as the window's --record does, into memory, and the page hands it over.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/game_factory.h"
#include "app/host_loop.h"
#include "app/session.h"
#include "app/tools/session_recorder.h"
#include "app/script/state_queries.h"
#include "levels/level_catalog.h"
#include "platform/runtime/content_loading.h"
#include "platform/web/web_browser.h"
#include "platform/web/web_canvas.h"
#include "platform/web/web_network.h"
#include "platform/web/web_sound.h"
#include "platform/render/window_mapping.h"
#include "unsaved_copies.h"

namespace {

constexpr const char* kCanvasSelector = "#stage";
constexpr std::int64_t kDisplayFrameMicros = 16667;
// Filled from IndexedDB by web/saves.js before the game starts, and copied back record by
// record; beside it, the copies that the page kept of saves IndexedDB may not hold yet.
constexpr const char* kSavesDir = "/saves";
constexpr const char* kUnsavedCopiesDir = "/saves-unsaved";

EM_JS(void, pageContentFailed, (const char* message), { Module.escapePage.failed(UTF8ToString(message)); });
EM_JS(void, pageFirstFrame, (), { Module.escapePage.firstFrame(); });
EM_JS(void, pageEnded, (), { Module.escapePage.ended(); });
EM_JS(void, pageKeepAwake, (int on), { Module.escapePage.keepAwake(on !== 0); });
EM_JS(void, pagePersistRecord, (const char* name), { Module.escapeSaves.persist(UTF8ToString(name)); });
EM_JS(void, pageSetAsideCopy, (const char* name), { Module.escapeSaves.setAside(UTF8ToString(name)); });
// Whether the page asked for the session to be recorded (its address's ?record).
EM_JS(int, pageRecords, (), { return Module.escapePage.records ? 1 : 0; });
// The advertising extension's mode the page asked for (its address's ?ads): 0 unsupported,
// 1 supported without fill, 2 with fill.
EM_JS(int, pageAdMode, (), { return Module.escapePage.adMode; });
// Wakes the game (escape_frame) at the first animation frame `ms` from now; below zero,
// only input or a page event does.
EM_JS(void, pageWakeIn, (double ms), { Module.escapePage.wakeIn(ms); });

// Sounds go to Web Audio; the count is what the page-test hook's "sounds" answers.
class CountedSound : public platform::SoundService {
public:
    void play(const std::string& name) override {
        ++plays_;
        sound_.play(name);
    }
    void stopAll() override { sound_.stopAll(); }
    int plays() const { return plays_; }

private:
    platform::WebSound sound_;
    int plays_ = 0;
};

// The page's canvas: its backing store is its CSS size times the device pixel ratio, so the
// picture is as sharp as the screen; the stage is stretched over it on both axes. The canvas
// keeps its pixels, so each frame draws only where the picture changed.
class CanvasTarget : public app::PictureTarget {
public:
    // Reads the canvas's size on the page; true when the backing store must change.
    bool measure() {
        double cssW = 0, cssH = 0;
        emscripten_get_element_css_size(kCanvasSelector, &cssW, &cssH);
        const double ratio = emscripten_get_device_pixel_ratio();
        cssWidth_ = cssW, cssHeight_ = cssH;
        const int w = std::max(1, int(std::lround(cssW * ratio)));
        const int h = std::max(1, int(std::lround(cssH * ratio)));
        const bool changed = w != backingWidth_ || h != backingHeight_;
        backingWidth_ = w, backingHeight_ = h;
        return changed;
    }
    platform::Canvas& beginPicture(const std::vector<platform::Rect>& regions) override {
        canvas_.beginFrame(backingWidth_, backingHeight_,
                           platform::stageToWindowPixels(regions, backingWidth_, backingHeight_));
        return canvas_;
    }
    void endPicture() override { canvas_.endFrame(); }
    // Until the page's canvas is found, the frames drawn went nowhere.
    bool pictureLost() const override { return !canvas_.attached(); }

    platform::Point toStage(double cssX, double cssY) const {
        platform::Point p = platform::windowToStage(cssX, cssY, int(std::lround(cssWidth_)),
                                                         int(std::lround(cssHeight_)));
        return {p.x, p.y};
    }

private:
    platform::WebCanvas canvas_{kCanvasSelector};
    double cssWidth_ = 0, cssHeight_ = 0;
    int backingWidth_ = 0, backingHeight_ = 0;
};

platform::AdMode pageAdModeChosen() {
    switch (pageAdMode()) {
        case 0: return platform::AdMode::Unsupported;
        case 1: return platform::AdMode::NoFill;
        default: return platform::AdMode::Fill;
    }
}

class BrowserHost {
public:
    BrowserHost(const platform::Library& library, const levels::LevelCatalog& levels)
        : adMode_(pageAdModeChosen()),
          session_(library, {kSavesDir, adMode_, false, {}, &levels}, sound_, browser_, network_),
          loop_(session_, network_, hostLog_) {
        loop_.onKeepAwake([](bool on) { pageKeepAwake(on); });
        loop_.drawBetweenPasses(true);
        // Written through at once: a closed tab must not lose the last save.
        session_.records().onFilesChanged([](const std::string& name) { pagePersistRecord(name.c_str()); });
        // Before any record is read for play: a save the last page kept only on its way out.
        web::takeUnsavedCopies(session_.records(), kUnsavedCopiesDir, [](const std::string& name) {
            std::cerr << "escape-room: the unsaved copy of " << name << " is not a saved game; set aside\n";
            pageSetAsideCopy(name.c_str());
        });
        session_.start();
        if (pageRecords()) {
            // Into memory, for the page to hand over; every input below is written as the
            // window writes it, and the stage moves in whole frame passes meanwhile.
            recorder_.emplace(session_, recording_,
                              app::replayOptions(adMode_, app::networkReportsUp(network_), false));
            loop_.record(&*recorder_);
        }
    }

    void frame() {
        if (finished_) return;
        loop_.step(nowMicros());
        if (session_.ended()) return finish();
        const bool resized = target_.measure();
        if (loop_.present(target_, resized)) {
            ++picturesShown_;
            if (!firstFrameShown_) pageFirstFrame();
            firstFrameShown_ = true;
        }
        loop_.echoLogs();
        sleepUntilDue();
    }

    void pointer(int phase, double cssX, double cssY) {
        if (finished_) return;
        beforeInput();
        const platform::Point p = target_.toStage(cssX, cssY);
        if (phase == 0) {
            if (recorder_) recorder_->press(p);
            session_.pointerPress(p);
        } else if (phase == 1) {
            if (recorder_) recorder_->move(p);
            session_.pointerMove(p);
        } else {
            if (recorder_) recorder_->release(p);
            session_.pointerRelease(p);
        }
        afterInput();
    }

    void back() {
        if (finished_) return;
        beforeInput();
        // The page's own back (leaving the page) is never the default: the game decides.
        if (recorder_) recorder_->key(platform::Key::Back);
        session_.lifecycle().key(platform::Key::Back);
        afterInput();
    }

    void visible(bool shown) {
        if (finished_) return;
        beforeInput();
        platform::Lifecycle& lifecycle = session_.lifecycle();
        if (!shown) {
            // Once per absence; and a full-screen ad that holds the application in the
            // background brings it back itself.
            if (deactivated_ || !lifecycle.active()) return;
            deactivated_ = true;
            if (recorder_) recorder_->deactivate();
            lifecycle.fire(platform::LifecycleEvent::Deactivate);
        } else {
            if (!deactivated_) return;
            deactivated_ = false;
            if (recorder_) recorder_->activate();
            lifecycle.fire(platform::LifecycleEvent::Activate);
            lifecycle.fire(platform::LifecycleEvent::DisplayActivate);
        }
        afterInput();
    }

    void online(bool up) {
        if (finished_) return;
        network_.reportOnline(up);
        // The game hears of it at the next step.
        pageWakeIn(0);
    }

    std::string query(const std::string& line) {
        static const std::vector<std::string> noEarlierLog;
        nlohmann::json answer;
        try {
            answer["answer"] =
                app::answerQueryLine({session_, noEarlierLog, browser_.lastUrl(), sound_.plays()}, line);
        } catch (const app::QueryError& e) {
            answer["error"] = e.message;
        }
        return answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }

    // The session recorded so far with the state it has reached, which the replay checks, as
    // a phone has no key to mark it with; empty when the page did not ask for a recording.
    std::string recording() {
        if (!recorder_) return {};
        if (!finished_) recorder_->checkpoint();
        return recording_.str();
    }

    // How many pictures have been drawn: what the page-test hook's framesShown answers.
    int picturesShown() const { return picturesShown_; }

    // The clip's bounds on the stage, in stage units; null when there is no such clip.
    std::string stageRect(const std::string& path) {
        platform::Clip* clip = app::findClip(session_, path);
        if (!clip) return "null";
        platform::Rect b = clip->stageBounds();
        return nlohmann::json{{"x", b.x}, {"y", b.y}, {"width", b.w}, {"height", b.h}}.dump();
    }

private:
    std::int64_t nowMicros() const { return std::int64_t((emscripten_get_now() - startMs_) * 1000); }

    // The stage may have slept through frame passes with nothing to show: it catches up to
    // now first, so that the input lands when it came, as in the window.
    void beforeInput() { loop_.step(nowMicros()); }

    // What input changed shows at the next animation frame; an ending shows at once.
    void afterInput() {
        if (session_.ended()) return finish();
        pageWakeIn(0);
    }

    void sleepUntilDue() {
        // What runs shows at the next animation frame: timers that close together wake once.
        const std::int64_t due = loop_.nextDueRealMicros(kDisplayFrameMicros);
        if (due == app::HostLoop::kNothingDue) return pageWakeIn(-1);
        pageWakeIn(std::max<double>(0, double(due - nowMicros()) / 1000.0));
    }

    void finish() {
        if (finished_) return;
        finished_ = true;
        if (recorder_) recorder_->finish();
        loop_.echoLogs();
        pageWakeIn(-1);
        pageKeepAwake(false);
        pageEnded();
    }

    platform::AdMode adMode_;
    CountedSound sound_;
    platform::WebBrowser browser_;
    platform::WebNetwork network_;
    platform::DebugLog hostLog_;
    app::Session session_;
    app::HostLoop loop_;
    CanvasTarget target_;
    std::ostringstream recording_;
    std::optional<app::SessionRecorder> recorder_;
    double startMs_ = emscripten_get_now();
    bool firstFrameShown_ = false;
    int picturesShown_ = 0;
    bool deactivated_ = false;
    bool finished_ = false;
};

platform::Library* gLibrary = nullptr;
levels::LevelCatalog* gLevels = nullptr;
BrowserHost* gHost = nullptr;
std::string gAnswer;  // the last answer handed to the page, alive until the next

// The content, as the desktop's start checks it; the message is shown on the page. The page
// has the compiled content only, so a file it cannot use is the content error.
bool loadContent(platform::Library& library, levels::LevelCatalog& levels, std::string& error) {
    try {
        if (auto note = platform::loadContent(library, {ESCAPE_COMPILED_CONTENT, ESCAPE_ASSETS_DIR}))
            std::cerr << "escape-room: " << *note << "\n";
    } catch (const platform::ContentError& e) {
        error = std::string("content error: ") + e.what();
        return false;
    }
    std::optional<levels::LevelCatalog> loaded = levels::LevelCatalog::loadGameLevels(error);
    if (!loaded) {
        error = "level data error: " + error;
        return false;
    }
    levels = std::move(*loaded);
    auto missing = library.check(app::gameContentRequirements(levels));
    if (!missing.empty()) {
        error = "content error: the game's content lacks " + missing.front();
        return false;
    }
    return true;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void escape_frame() {
    if (gHost) gHost->frame();
}
EMSCRIPTEN_KEEPALIVE void escape_pointer(int phase, double cssX, double cssY) {
    if (gHost) gHost->pointer(phase, cssX, cssY);
}
EMSCRIPTEN_KEEPALIVE void escape_back() {
    if (gHost) gHost->back();
}
EMSCRIPTEN_KEEPALIVE void escape_visible(int shown) {
    if (gHost) gHost->visible(shown != 0);
}
EMSCRIPTEN_KEEPALIVE void escape_online(int up) {
    if (gHost) gHost->online(up != 0);
}
EMSCRIPTEN_KEEPALIVE const char* escape_query(const char* line) {
    gAnswer = gHost ? gHost->query(line) : R"({"error":"the game has not started"})";
    return gAnswer.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* escape_recording() {
    gAnswer = gHost ? gHost->recording() : "";
    return gAnswer.c_str();
}
EMSCRIPTEN_KEEPALIVE int escape_pictures_shown() { return gHost ? gHost->picturesShown() : 0; }
EMSCRIPTEN_KEEPALIVE const char* escape_stage_rect(const char* path) {
    gAnswer = gHost ? gHost->stageRect(path) : "null";
    return gAnswer.c_str();
}

}  // extern "C"

int main() {
    gLibrary = new platform::Library;
    gLevels = new levels::LevelCatalog;
    std::string error;
    if (!loadContent(*gLibrary, *gLevels, error)) {
        std::cerr << "escape-room: " << error << "\n";
        pageContentFailed(error.c_str());
        return 1;
    }
    gHost = new BrowserHost(*gLibrary, *gLevels);
    // The first frame at the first animation frame; each frame asks for the next wake.
    pageWakeIn(0);
    return 0;
}
