/*
 * Moves the root clip from screen to screen and sets up each screen on arrival. StageInit hooks
 * the lifecycle events and keys, then binds one function to each root label; show moves the root,
 * and the label's function wires that screen's buttons, whose handlers call show again. The level
 * tapped is kept in LEVEL_NUM_, which places the level holder on the game screen, and the holder's
 * own label then has LEVEL_FUN build the controller. Ads, controllers and screens share one
 * ShellState, so a flag set on one screen steers later ones.
 */
#include "shell/main_class.h"

#include "platform/label_binding.h"
#include "platform/record_store.h"

namespace shell {

using platform::PointerEvent;
using platform::PointerEventType;

MainClass::MainClass(platform::HostServices& services, std::shared_ptr<platform::Clip> root, LevelFactory levels,
                     ShellSettings settings)
    : services_(services),
      rootClip_(std::move(root)),
      levels_(std::move(levels)),
      settings_(std::move(settings)),
      levelSwitches_(state_),
      adSwitches_(state_),
      ads_(services.ads, services.stage, services.log, adSwitches_,
           ads::AdHooks{[this] { PlayGoFun(); }, [this] { FinalPlayGoFun(); }, [this] { Main_EnabledFunc(); }}) {
    GAME_MC = rootClip_.get();
    // Sized from settings_, since the parameter has been moved from by now. Level k uses slot k -
    // 1 in both vectors.
    GAME_MC_SUB_LEVEL.resize(settings_.levels.size());
    Obj.resize(settings_.levels.size());
    // Constructed stopped on its first frame; the rest waits for the display.
    rootClip_->stop();
    rootClip_->setPosition(0, 0);
}

// Controllers hold this shell as their ShellAccess, so they go while it is still whole; left to
// member destruction, the clip references declared after them would be gone first.
MainClass::~MainClass() {
    for (auto& o : Obj) o.reset();
    dropped_.clear();
}

// ---- services every Part uses ----

void MainClass::playSound(const std::string& name) { services_.sound.play(name); }

void MainClass::rateBtnFun(PointerEvent&) { playSound("Button"); }

// The gate is a plain flag, not a count: one Main_EnabledFunc undoes any number of calls to this.
void MainClass::Main_DisabledFunc() {
    rootClip_->setMouseEnabled(false);
    rootClip_->setMouseChildren(false);
}

void MainClass::Main_EnabledFunc() {
    rootClip_->setMouseEnabled(true);
    rootClip_->setMouseChildren(true);
}

platform::Clip* MainClass::rootChild(const std::string& name) const { return rootClip_->child(name); }

std::optional<Screen> MainClass::screen() const { return screenOfLabel(rootClip_->currentLabel()); }

void MainClass::show(Screen screen) { rootClip_->gotoAndStop(rootLabel(screen)); }

// The handler is filed under owner_ and name, so offClick must be given the same name to remove
// it. A null clip is ignored, which lets callers pass rootChild's result unchecked.
void MainClass::onClick(platform::Clip* clip, const std::string& name,
                        void (MainClass::*handler)(platform::PointerEvent&)) {
    if (!clip) return;
    clip->addHandler(PointerEventType::Click, owner_, name, [this, handler](PointerEvent& e) { (this->*handler)(e); });
}

void MainClass::offClick(platform::Clip* clip, const std::string& name) {
    if (clip) clip->removeHandler(PointerEventType::Click, owner_, name);
}

void MainClass::freeze(platform::Clip* clip) {
    if (clip) clip->stop();
}

// Resumes from the frame the clip stands on, the counterpart of freeze.
void MainClass::playOn(platform::Clip* clip) {
    if (clip) clip->gotoAndPlay(clip->currentFrame());
}

engine::LevelInterface* MainClass::controllerOf(int level) const {
    return hasLevel(level) ? Obj[level - 1].get() : nullptr;
}

// Takes the lowest level that has a controller, or null when no slot is filled.
engine::LevelInterface* MainClass::controllerInUse() const {
    for (const auto& level : Obj)
        if (level) return level.get();
    return nullptr;
}

// Revoking the controller's owner comes first, while the object still lives. The move then empties
// the slot, so controllerOf reports none at once although destruction waits for the timer.
void MainClass::dropController(int level) {
    if (!controllerOf(level)) return;
    Obj[level - 1]->owner().revokeAll();
    dropped_.push_back(std::move(Obj[level - 1]));
    // The controller may be the caller; it goes once the current handler has returned.
    services_.stage.timers().delay(owner_, 0, [this] { dropped_.clear(); });
}

void MainClass::dropControllersWithoutLevelClip() {
    for (int k = 1; k <= levelCount(); ++k)
        if (Obj[k - 1] && !GAME_MC_SUB_LEVEL[k - 1]) dropController(k);
}

platform::Clip* MainClass::levelClip() const {
    // LEVEL_NUM_ keeps its value after the game screen is left, so the screen is tested too.
    // Before the first choice it is 0, which hasLevel refuses.
    if (screen() != Screen::Game) return nullptr;
    return hasLevel(LEVEL_NUM_) ? GAME_MC_SUB_LEVEL[LEVEL_NUM_ - 1].get() : nullptr;
}

// ---- start-up ----

void MainClass::StageInit() {
    // The host stretches the picture to the screen and delivers touch as pointer events.
    auto& life = services_.lifecycle;
    life.on(platform::LifecycleEvent::DisplayActivate, owner_, "onResume", [this] { onResume(); });
    life.on(platform::LifecycleEvent::Activate, owner_, "handleActivate", [this] { handleActivate(); });
    life.on(platform::LifecycleEvent::Deactivate, owner_, "handleDeactivate", [this] { handleDeactivate(); });
    life.on(platform::LifecycleEvent::Invoke, owner_, "onInvoke", [this] { onInvoke(); });
    life.onKey(owner_, "handleKeys", [this](platform::KeyEvent& e) { handleKeys(e); });
    ads_.AdMobExample();
    GAME_START_FUN();
}

void MainClass::GAME_START_FUN() {
    platform::bindLabels(rootClip_.get(), owner_,
                         {{rootLabel(Screen::Loading), [this] { MAIN_LOADER_FUN(); }},
                          {rootLabel(Screen::PlayPage), [this] { PLAY_PAGE_FUN(); }},
                          {rootLabel(Screen::Instructions), [this] { INSTRUCTION_PAGE_FUN(); }},
                          {rootLabel(Screen::LevelSelect), [this] { LEVEL_SELECT_PAGE_FUN(); }},
                          {rootLabel(Screen::Game), [this] { GAME_PROCESS_FUN(); }}});
}

// ---- loading screen ----

void MainClass::MAIN_LOADER_FUN() {
    show(Screen::Loading);
    platform::bindLabels(rootChild("mainloadmc"), owner_,
                         {{loaderLabels::kWaiting, [this] { loader_FUN1(); }},
                          {loaderLabels::kStarting, [this] { loader_FUN2(); }},
                          {loaderLabels::kPastStart, [this] { loader_FUN3(); }},
                          {loaderLabels::kAdRequest, [this] { loader_FUN4(); }},
                          {loaderLabels::kDone, [this] { loader_FUN5(); }}});
}

// The delayed start is skipped once loader_FUN3 has run, so a loader that comes back to this label
// stays at rest.
void MainClass::loader_FUN1() {
    platform::ClipRef loader(rootChild("mainloadmc"));
    loader.gotoAndStop(loaderLabels::kWaiting);
    if (!state_.loaderPastStart)
        services_.stage.timers().delay(owner_, 1000, [loader] { loader.gotoAndPlay(loaderLabels::kStarting); });
}

// Input shut here is opened again by loader_FUN5, or earlier if the ad service calls its
// Main_EnabledFunc hook.
void MainClass::loader_FUN2() {
    Main_DisabledFunc();
    if (ads_.adMobSupported()) ads_.createInterstitial();
}

void MainClass::loader_FUN3() { state_.loaderPastStart = true; }

void MainClass::loader_FUN4() {
    // No ad is shown over the exit dialog, while a back key awaits its answer, or in the
    // background.
    if (!state_.exitDialogOpen && !state_.backKeyUnanswered && !state_.inBackground) ads_.showPendingInterstitial();
}

void MainClass::loader_FUN5() {
    Main_EnabledFunc();
    ads_.disposeInterstitial();
    show(Screen::PlayPage);
    ads_.InterstitialAdFun();
}

// ---- play page and instructions ----

void MainClass::PLAY_PAGE_FUN() {
    show(Screen::PlayPage);
    dropControllersWithoutLevelClip();
    ads_.disposeInterstitial();
    // Opens input however the page was reached, so a gate left shut elsewhere can't leave the play
    // button dead.
    Main_EnabledFunc();
    platform::Clip* play = rootChild("play_btn");
    platform::Clip* rate = rootChild("rateBtn");
    if (play) play->setButtonMode(true);
    if (rate) rate->setButtonMode(true);
    onClick(play, "PLAY_FUN", &MainClass::PLAY_FUN);
    onClick(rate, "rateBtnFun", &MainClass::rateBtnFun);
}

void MainClass::PLAY_FUN(PointerEvent&) {
    playSound("Button");
    // Unbound before the move, so a second tap can't trigger it again.
    offClick(rootChild("play_btn"), "PLAY_FUN");
    show(Screen::Instructions);
}

void MainClass::INSTRUCTION_PAGE_FUN() {
    show(Screen::Instructions);
    onClick(rootChild("PrivacyClip"), "PrivacyBtnFun", &MainClass::PrivacyBtnFun);
    onClick(rootChild("next_btns"), "nextBtnFun", &MainClass::nextBtnFun);
    onClick(rootChild("rateBtn"), "rateBtnFun", &MainClass::rateBtnFun);
}

void MainClass::nextBtnFun(PointerEvent&) {
    playSound("Button");
    if (platform::Clip* next = rootChild("next_btns")) {
        next->setButtonMode(false);
        offClick(next, "nextBtnFun");
    }
    show(Screen::LevelSelect);
}

// ---- level select ----

void MainClass::LEVEL_SELECT_PAGE_FUN() {
    show(Screen::LevelSelect);
    state_.levelInPlay = false;
    dropControllersWithoutLevelClip();
    // The banner is requested once while this flag stays set, though the page returns after each
    // level.
    if (!state_.bannerCreated) {
        state_.bannerCreated = true;
        ads_.banner_new();
    }
    // A new interstitial is loaded only after the last was disposed of; clearing the flag keeps
    // the next visit from loading another.
    if (state_.interstitialDisposed) {
        state_.interstitialDisposed = false;
        ads_.preloadInterstitialAd();
    }
    ads_.preloadRewardAd();
    for (int k = 1; k <= levelCount(); ++k) {
        platform::Clip* button = rootChild("L" + std::to_string(k));
        if (!button) continue;
        // Frame 1 is shown for an open level, frame 2 for a locked one. Both stay clickable, as a
        // tap on a locked level leads to the unlock offer.
        button->gotoAndStop(state_.levelOpen(k) ? 1 : 2);
        button->setButtonMode(true);
        button->num = k;
        onClick(button, "SELECT_LEVEL_FUN", &MainClass::SELECT_LEVEL_FUN);
    }
}

// The choice is stored before the lock is tested, so it stands on both paths. A tap on L3 sets
// both numbers to 3, then shows the game screen if level 3 is open, or calls Ad_Show_Func if not.
void MainClass::SELECT_LEVEL_FUN(PointerEvent& e) {
    SELECT_CLIP = e.currentTarget;
    selectNum_ = e.currentTarget->num;
    LEVEL_NUM_ = selectNum_;
    if (state_.levelOpen(LEVEL_NUM_))
        show(Screen::Game);
    else
        Ad_Show_Func();
}

// ---- game screen ----

void MainClass::GAME_PROCESS_FUN() {
    show(Screen::Game);
    LOADPANCLIP = rootChild("Loadpan_mc");
    if (platform::Clip* pan = LOADPANCLIP.get()) {
        pan->gotoAndStop(transitionLabels::kResting);
        platform::bindLabels(pan, owner_,
                             {{transitionLabels::kResting, [this] { LOADPANCLIP_1(); }},
                              {transitionLabels::kShutsInput, [this] { LOADPANCLIP_2(); }},
                              {transitionLabels::kOpensInput, [this] { LOADPANCLIP_3(); }},
                              {transitionLabels::kEnd, [this] { LOADPANCLIP_4(); }}});
        // Played only after its labels are bound: a2 shuts input, a3 opens it and a4 sends the
        // clip back to rest at a1.
        pan->gotoAndPlay(transitionLabels::kShutsInput);
    }
    // Must be set before GAMELEVEL_START_FUN, which does nothing without the holder.
    GAME_MC_SUB = rootChild("StartGameMc");
    GAMELEVEL_START_FUN();
    GAME_AD_FUN();
}

void MainClass::LOADPANCLIP_1() { LOADPANCLIP.gotoAndStop(transitionLabels::kResting); }
void MainClass::LOADPANCLIP_2() { Main_DisabledFunc(); }
void MainClass::LOADPANCLIP_3() { Main_EnabledFunc(); }

void MainClass::LOADPANCLIP_4() {
    LOADPANCLIP.gotoAndStop(transitionLabels::kEnd);
    LOADPANCLIP.gotoAndStop(transitionLabels::kResting);
}

void MainClass::GAMELEVEL_START_FUN() {
    show(Screen::Game);
    platform::Clip* holder = GAME_MC_SUB.get();
    if (!holder) return;
    // The holder is moved by frame number here, while the actions below go by label. Each action
    // captures its own k, so label a3 calls LEVEL_FUN(3).
    holder->gotoAndStop(LEVEL_NUM_);
    platform::LabelActions levelActions;
    for (int k = 1; k <= levelCount(); ++k) levelActions.push_back({levelHolderLabel(k), [this, k] { LEVEL_FUN(k); }});
    platform::bindLabels(holder, owner_, levelActions);
}

// The level clip is looked up after the holder has moved to its label. For k = 2 that is child
// MainGameMc2, kept in slot 1. The old controller is dropped before the slot is refilled, because
// plain assignment would destroy it at once, perhaps inside its own handler. Without a factory or
// a level clip the slot stays empty.
void MainClass::LEVEL_FUN(int k) {
    platform::Clip* holder = GAME_MC_SUB.get();
    if (!holder) return;
    holder->gotoAndStop(levelHolderLabel(k));
    GAME_MC_SUB_LEVEL[k - 1] = holder->child("MainGameMc" + std::to_string(k));
    dropController(k);
    if (levels_ && GAME_MC_SUB_LEVEL[k - 1]) Obj[k - 1] = levels_(k, GAME_MC_SUB_LEVEL[k - 1].get(), *this);
}

// Returns to level select with the next level marked, without starting it. After level 2,
// LEVEL_NUM_ becomes 3, and if button L3 exists selectNum_ follows to 3. After the last level
// there is no such button, so selectNum_ stays put. The screen is shown first because the button
// is sought among the root's children there.
void MainClass::Level_next() {
    show(Screen::LevelSelect);
    LEVEL_NUM_ = selectNum_ + 1;
    if (platform::Clip* next = rootChild("L" + std::to_string(LEVEL_NUM_))) {
        SELECT_CLIP = next;
        next->num = LEVEL_NUM_;
        selectNum_ = LEVEL_NUM_;
    }
}

}  // namespace shell
