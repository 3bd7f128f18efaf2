// A level's life: construction, the level start page, new game and continue, the reset,
// the saved-game record and the score and countdown ticks.
#include <cmath>

#include "engine/level_controller.h"
#include "engine/saved_game.h"
#include "platform/label_binding.h"

namespace engine {

using platform::PointerEvent;
using platform::PointerEventType;

namespace {

// Indexed 1 to 4 in the order of a definition's arrow rows: right, left, up, down. The empty entry
// fills index 0.
const char* const kArrowNames[] = {"", "RightBtn", "LeftBtn", "UpBtn", "DownBtn"};

}  // namespace

// Calls each wall once and moves its zoom shots over, keeping the order of the walls.
LevelContent LevelContent::fromWalls(std::initializer_list<Wall> walls, std::vector<WindowContent> windows) {
    LevelContent content;
    for (Wall wall : walls)
        for (auto& zoomShot : wall()) content.zoomShots.push_back(std::move(zoomShot));
    content.windows = std::move(windows);
    return content;
}

LevelController::LevelController(const LevelDefinition& definition, LevelContent content, platform::Clip* levelClip,
                                 ShellAccess& shell)
    : shell_(shell), definition_(definition), content_(std::move(content)), GAME_LEVEL(levelClip) {
    // Opened first because the checks below, recordFits among them, go through this pointer.
    record_ = &services().records.open(definition_.recordName);
    state_.reset(definition_);
    // A saved game that does not fit this level is set aside, never trusted.
    if (record_->size() != 0 && !recordFits()) record_->discard();
    arrowButtons();
    if (platform::Clip* load = levelClip->child("LOADBTN")) load->gotoAndStop(record_->size() == 0 ? 1 : 2);
    CLIP_PROCESS_FUN();
}

LevelController::~LevelController() = default;

platform::Clip* LevelController::rootClip() const {
    platform::Clip* clip = GAME_LEVEL.get();
    platform::Clip* holder = clip ? clip->parent() : nullptr;
    return holder ? holder->parent() : nullptr;
}

platform::HostServices& LevelController::services() const { return shell_.services(); }

// Item 7's icon is the child md7. The panel stored by INIT_FUN is used if it is there; otherwise
// it is looked up from the level clip, which covers the time before play starts. The result is
// null when panel or icon is not found, so callers must test it.
platform::Clip* LevelController::icon(int item) const {
    platform::Clip* pan = GME_PAN_CLIP.get();
    if (!pan) {
        platform::Clip* level = GAME_LEVEL.get();
        pan = level ? level->find("PAN_MC.CONT_MC") : nullptr;
    }
    return pan ? pan->child("md" + std::to_string(item)) : nullptr;
}

void LevelController::onTap(platform::Clip* clip, const std::string& name,
                            std::function<void(PointerEvent&)> handler) {
    if (!clip) return;
    clip->setButtonMode(true);
    clip->addHandler(PointerEventType::Click, owner_, name, std::move(handler));
}

// Needs the clip and the name that onTap was given. A null clip is ignored, so a child lookup can
// be passed straight in.
void LevelController::offTap(platform::Clip* clip, const std::string& name) {
    if (!clip) return;
    clip->setButtonMode(false);
    clip->removeHandler(PointerEventType::Click, owner_, name);
}

void LevelController::onPointer(platform::Clip* clip, PointerEventType type, const std::string& name,
                                std::function<void(PointerEvent&)> handler) {
    if (clip) clip->addHandler(type, owner_, name, std::move(handler));
}

void LevelController::offPointer(platform::Clip* clip, PointerEventType type, const std::string& name) {
    if (clip) clip->removeHandler(type, owner_, name);
}

platform::TimerId LevelController::after(double ms, std::function<void()> fn) {
    return services().stage.timers().delay(owner_, ms, std::move(fn));
}

void LevelController::onLabels(platform::Clip* clip, const platform::LabelActions& actions) {
    platform::bindLabels(clip, owner_, actions);
}

void LevelController::tween(platform::Clip* clip, platform::TweenProperty property, double to, double ms,
                            platform::Easing easing, std::function<void()> done) {
    services().stage.tweens().start(owner_, clip, property, to, ms, easing, std::move(done));
}

void LevelController::showIcon(int item) {
    if (platform::Clip* md = icon(item)) md->setVisible(true);
}

// Refills the list from the start, so INIT_FUN can call it again after the clip has changed frame
// without the list growing past 5 entries. GME_VIS_BTNARR[i] is the arrow named by kArrowNames[i].
void LevelController::arrowButtons() {
    GME_VIS_BTNARR.assign(1, {});
    for (int i = 1; i <= 4; ++i) GME_VIS_BTNARR.push_back(GAME_LEVEL.child(kArrowNames[i]));
}

void LevelController::CLIP_PROCESS_FUN() {
    platform::LabelActions actions{{"PLAYPAGE", [this] { CLIP_PLAY_FUN(); }},
                                   {"FinalPage", [this] { FINAL_PAGE_FUN(); }}};
    for (int v = 1; v <= definition_.views; ++v) actions.push_back({"a" + std::to_string(v), [this, v] { CLIP_FUN(v); }});
    platform::bindLabels(GAME_LEVEL.get(), owner_, actions);
}

void LevelController::CLIP_PLAY_FUN() {
    platform::Clip* level = GAME_LEVEL.get();
    if (!level) return;
    level->gotoAndStop("PLAYPAGE");
    // Must come before the test below, since complete is read from the saved game. A finished game
    // is then cleared and reset as if none had been saved.
    if (record_->size() != 0) LOAD_FUN();
    platform::Clip* load = level->child("LOADBTN");
    if (record_->size() != 0 && !state_.complete) {
        if (load) load->gotoAndStop(2);
        onTap(load, "LOADBTN_Fun", [this](PointerEvent& e) { LOADBTN_Fun(e); });
    } else {
        if (load) load->gotoAndStop(1);
        record_->clear();
        GAME_RESET_FUN();
    }
    onTap(level->child("Play_level"), "Play_level_Fun", [this](PointerEvent& e) { Play_level_Fun(e); });
    onTap(level->child("rateBtn"), "rateBtnFun", [this](PointerEvent& e) { rateBtnFun(e); });
}

void LevelController::rateBtnFun(PointerEvent&) { shell().playSound("Button"); }

void LevelController::Play_level_Fun(PointerEvent&) {
    shell().playSound("Button");
    shell().switches().LevelCompletbg = false;
    offTap(GAME_LEVEL.child("Play_level"), "Play_level_Fun");
    record_->clear();
    GAME_RESET_FUN();
    // The clip turns to the first view before INIT_FUN, which looks up the arrows, the panel and
    // other children on the clip as it then stands.
    GAME_LEVEL.gotoAndStop("a1");
    INIT_FUN();
    OBJECT_PROC_FUN();
}

void LevelController::LOADBTN_Fun(PointerEvent&) {
    shell().playSound("Button");
    offTap(GAME_LEVEL.child("LOADBTN"), "LOADBTN_Fun");
    // CLIP_PLAY_FUN has already loaded the saved game into state_, so viewFrame is the saved view.
    GAME_LEVEL.gotoAndStop(state_.viewFrame);
    INIT_FUN();
    OBJ_ARRANGE_FUN();
}

// Runs once the clip stands on a room view, for a new game and a continued one alike. It first
// hides three overlay clips and empties the window, then looks up the child clips and sets up the
// controls, and starts the intervals last, so that ticks begin with play set up. Without a level
// clip it does nothing.
void LevelController::INIT_FUN() {
    platform::Clip* level = GAME_LEVEL.get();
    if (!level) return;
    shell().switches().GAME_STARTED = true;
    for (const char* name : {"watch_vid", "HomeMc", "popUp"})
        if (platform::Clip* c = level->child(name)) c->setVisible(false);
    if (platform::Clip* window = level->child("IN_WIN_PAN")) window->gotoAndStop("empty");
    state_.started = true;
    arrowButtons();
    GME_IW_CLIP = level->child("IN_WIN_PAN");
    Z_IN_WIN_CLIP = GME_IW_CLIP;
    IN_WIN_PAN_FUN();
    BTN_VISIBLE_FUN();
    BTN_PROCESS_FUN();
    GME_PAN_CLIP = level->find("PAN_MC.CONT_MC");
    SCROLL_FUN();
    HINT_HOME_FUN();
    GME_CAL_CLIP = level->child("called");
    OBJECT_DRAG_FUN();
    OBJECT_INIT_FUN();
    startIntervals();
}

void LevelController::startIntervals() {
    auto& timers = services().stage.timers();
    // Cancelling first keeps one score timer and one countdown timer however often play starts;
    // otherwise a second start would add 14 points a second instead of 7.
    timers.cancel(gid);
    timers.cancel(tInt);
    gid = timers.interval(owner_, 1000, [this] { gametimer(); });
    tInt = timers.interval(owner_, 1000, [this] { timerFun(); });
}

void LevelController::cancelIntervals() {
    auto& timers = services().stage.timers();
    timers.cancel(gid);
    timers.cancel(tInt);
}

void LevelController::SAVE_FUN() { writeSavedGame(state_, definition_, *record_); }

// Makes the same full read as LOAD_FUN and drops the result, so a record that passes here fits
// there too.
bool LevelController::recordFits() const { return readSavedGame(*record_, definition_).has_value(); }

void LevelController::LOAD_FUN() {
    if (std::optional<LevelState> saved = readSavedGame(*record_, definition_)) state_ = std::move(*saved);
}

// Leaves the record alone; Play_level_Fun and CLIP_PLAY_FUN clear it themselves beforehand.
void LevelController::GAME_RESET_FUN() {
    shell().preloadInterstitialAd();
    shell().switches().adIsshowed = false;
    state_.reset(definition_);
}

void LevelController::gametimer() {
    const ShellSwitches& s = shell().switches();
    // A tick that falls in a pause is dropped and not made up later, so paused time earns no
    // score.
    if (!s.GAME_STARTED || s.HINT_PRESSED || s.GAME_DEACTIVE || s.HOME_PRESSED || s.gameInterPause) return;
    // Compares before adding, so the score stops exactly at kMaxScore. If that were 100, a score
    // of 93 would reach 100 by adding and 94 would be set to 100.
    state_.score = state_.score > LevelState::kMaxScore - 7 ? LevelState::kMaxScore : state_.score + 7;
    if (platform::Clip* text = GAME_LEVEL.child("Scoretxt")) text->setText(std::to_string(state_.score));
}

void LevelController::timerFun() {
    const ShellSwitches& s = shell().switches();
    if (!s.GAME_STARTED || s.HINT_PRESSED || s.GAME_DEACTIVE || s.HOME_PRESSED || s.gameInterPause) return;
    state_.countdown -= 1;
    // A tick at 1 reaches 0 and goes back to kCountdownStart at once, so the text changes from 1
    // to the start value without showing 0.
    if (state_.countdown <= 0) {
        state_.countdown = kCountdownStart;
        auto& timers = services().stage.timers();
        timers.cancel(tInt);
        // The new id is kept in tInt so that cancelIntervals and a later startIntervals can still
        // stop the running timer.
        tInt = timers.interval(owner_, 1000, [this] { timerFun(); });
    }
    if (platform::Clip* text = GAME_LEVEL.child("TimeTxt")) text->setText(std::to_string(state_.countdown));
}

}  // namespace engine
