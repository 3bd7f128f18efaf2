/*
 * Runs the application's screens as labels of one root clip: loading, play page, instructions,
 * level select and game. Moving the root to a label is what changes screen, and the action bound
 * to that label sets the screen up. Tap handlers and ad callbacks mostly just move the root or a
 * child clip. The game screen creates a controller for the chosen level, and controllers are
 * dropped when their level restarts or their clip is gone. start() has to be called once after
 * construction, since the constructor only parks the root.
 */
#include "shell/app_shell.h"

#include "platform/runtime/label_binding.h"
#include "platform/runtime/record_store.h"

namespace shell {

using platform::PointerEvent;
using platform::PointerEventType;

// Both switch objects refer to state_, and the ad hooks call back into this shell, so the shell
// must stay in place while the ads can call.
AppShell::AppShell(platform::HostServices& services, std::shared_ptr<platform::Clip> root, LevelFactory createLevel,
                   ShellSettings settings)
    : services_(services),
      rootClip_(std::move(root)),
      createLevel_(std::move(createLevel)),
      settings_(std::move(settings)),
      levelSwitches_(state_),
      adSwitches_(state_),
      ads_(services.ads, services.stage, services.log, adSwitches_,
           ads::AdHooks{[this] { continueScreenFlow(); }, [this] { continueLevelEnd(); },
                        [this] { openInputGate(); }}) {
    // One slot per level, empty until startLevel() fills it; level 1 is at index 0.
    levelClips_.resize(settings_.levels.size());
    controllers_.resize(settings_.levels.size());
    // Constructed stopped on its first frame; the rest waits for the display.
    rootClip_->stop();
    rootClip_->setPosition(0, 0);
}

AppShell::~AppShell() {
    // Controllers were handed a reference to this shell, so they are destroyed while it is still
    // whole, the live ones before the dropped ones.
    for (auto& controller : controllers_) controller.reset();
    droppedControllers_.clear();
}

// ---- services every screen and level uses ----

void AppShell::playSound(const std::string& name) { services_.sound.play(name); }

void AppShell::rateTapped(PointerEvent&) { playSound("Button"); }

// Switching off the root blocks the pointer for the clips below it. The gate is not counted: one
// openInputGate() undoes several closings.
void AppShell::closeInputGate() {
    rootClip_->setMouseEnabled(false);
    rootClip_->setMouseChildren(false);
}

void AppShell::openInputGate() {
    rootClip_->setMouseEnabled(true);
    rootClip_->setMouseChildren(true);
}

platform::Clip* AppShell::rootChild(const std::string& name) const { return rootClip_->child(name); }

// Read from the root's label each time instead of being stored, so it follows what is displayed.
// Empty when the label belongs to no screen.
std::optional<Screen> AppShell::screen() const { return screenOfLabel(rootClip_->currentLabel()); }

// Only moves the root; the set-up is the action that bindScreens() tied to the label.
void AppShell::show(Screen screen) { rootClip_->gotoAndStop(rootLabel(screen)); }

// The name is how offClick() finds the handler again, so both calls must use the same one. A
// missing clip is ignored, which lets callers pass rootChild() results unchecked.
void AppShell::onClick(platform::Clip* clip, const std::string& name,
                        void (AppShell::*handler)(platform::PointerEvent&)) {
    if (!clip) return;
    clip->addHandler(PointerEventType::Click, owner_, name, [this, handler](PointerEvent& e) { (this->*handler)(e); });
}

void AppShell::offClick(platform::Clip* clip, const std::string& name) {
    if (clip) clip->removeHandler(PointerEventType::Click, owner_, name);
}

bool AppShell::endOfLevelAdShowing() const {
    const platform::Clip* endAd = endAdClip_.get();
    return endAd && endAd->currentLabel() == endAdLabels::kShowing;
}

// Frame 1 counts as resting, so a transition is under way from frame 2 on, whatever its label.
bool AppShell::transitionUnderWay() const {
    const platform::Clip* transition = transition_.get();
    return transition && transition->currentFrame() >= 2;
}

void AppShell::freeze(platform::Clip* clip) {
    if (clip) clip->stop();
}

void AppShell::playOn(platform::Clip* clip) {
    // Playing from the current frame resumes a frozen clip where it stopped.
    if (clip) clip->gotoAndPlay(clip->currentFrame());
}

engine::LevelInterface* AppShell::controllerOf(int level) const {
    return hasLevel(level) ? controllers_[level - 1].get() : nullptr;
}

// The first live controller in level order, which need not be the chosen level's.
engine::LevelInterface* AppShell::controllerInUse() const {
    for (const auto& level : controllers_)
        if (level) return level.get();
    return nullptr;
}

void AppShell::dropController(int level) {
    if (!controllerOf(level)) return;
    // Its timers and handlers are cut off at once, though the object itself lives on until the
    // timer below runs.
    controllers_[level - 1]->owner().revokeAll();
    droppedControllers_.push_back(std::move(controllers_[level - 1]));
    // The controller may be the caller; it goes once the current handler has returned.
    services_.stage.timers().delay(owner_, 0, [this] { droppedControllers_.clear(); });
}

void AppShell::dropControllersWithoutLevelClip() {
    // A level clip reference goes empty when the clip leaves the display, which is how a
    // controller left over from the game screen is recognised.
    for (int level = 1; level <= levelCount(); ++level)
        if (controllers_[level - 1] && !levelClips_[level - 1]) dropController(level);
}

platform::Clip* AppShell::levelClip() const {
    // Off the game screen the answer is null even if a reference still holds a clip.
    if (screen() != Screen::Game) return nullptr;
    return hasLevel(chosenLevel_) ? levelClips_[chosenLevel_ - 1].get() : nullptr;
}

// ---- start-up ----

void AppShell::start() {
    // The host stretches the picture to the screen and delivers touch as pointer events.
    auto& life = services_.lifecycle;
    // Returning is tied to the display's activation, while Activate only keeps the device awake.
    life.on(platform::LifecycleEvent::DisplayActivate, owner_, "onReturn", [this] { onReturn(); });
    life.on(platform::LifecycleEvent::Activate, owner_, "onActivate", [this] { onActivate(); });
    life.on(platform::LifecycleEvent::Deactivate, owner_, "onDeactivate", [this] { onDeactivate(); });
    life.on(platform::LifecycleEvent::Invoke, owner_, "onInvoke", [this] { onInvoke(); });
    life.onKey(owner_, "onKey", [this](platform::KeyEvent& e) { onKey(e); });
    // The ads start before the screens are bound, because the loading screen's actions already use
    // them.
    ads_.start();
    bindScreens();
}

void AppShell::bindScreens() {
    platform::bindLabels(rootClip_.get(), owner_,
                         {{rootLabel(Screen::Loading), [this] { showLoadingScreen(); }},
                          {rootLabel(Screen::PlayPage), [this] { showPlayPage(); }},
                          {rootLabel(Screen::Instructions), [this] { showInstructions(); }},
                          {rootLabel(Screen::LevelSelect), [this] { showLevelSelect(); }},
                          {rootLabel(Screen::Game), [this] { showGameScreen(); }}});
}

// ---- loading screen ----

void AppShell::showLoadingScreen() {
    show(Screen::Loading);
    platform::bindLabels(rootChild("mainloadmc"), owner_,
                         {{loaderLabels::kWaiting, [this] { loaderRests(); }},
                          {loaderLabels::kStarting, [this] { loaderStarts(); }},
                          {loaderLabels::kPastStart, [this] { loaderPassesStart(); }},
                          {loaderLabels::kAdRequest, [this] { loaderAsksForAd(); }},
                          {loaderLabels::kDone, [this] { loaderEnds(); }}});
}

void AppShell::loaderRests() {
    platform::ClipRef loader(rootChild("mainloadmc"));
    loader.gotoAndStop(loaderLabels::kWaiting);
    // The 1000 ms wait leads on only at start-up; once the loader has passed its start, it stays
    // at rest here.
    if (!state_.loaderPastStart)
        services_.stage.timers().delay(owner_, 1000, [loader] { loader.gotoAndPlay(loaderLabels::kStarting); });
}

void AppShell::loaderStarts() {
    // Shut until loaderEnds(), or until the play page opens the gate itself.
    closeInputGate();
    if (ads_.supported()) ads_.createAndLoadInterstitial();
}

void AppShell::loaderPassesStart() { state_.loaderPastStart = true; }

// Two ways lead on from here: continueScreenFlow() after a taken request, or the loader reaching
// its last label. Whichever comes first shows the play page.
void AppShell::loaderAsksForAd() {
    if (state_.mayAskForInterstitial()) ads_.requestInterstitial();
}

void AppShell::loaderEnds() {
    openInputGate();
    ads_.disposeInterstitial();
    show(Screen::PlayPage);
    ads_.finishInterstitialTurn();
}

// ---- play page and instructions ----

void AppShell::showPlayPage() {
    show(Screen::PlayPage);
    // The level's clip may have gone with the game screen, so this is where its controller is let
    // go.
    dropControllersWithoutLevelClip();
    ads_.disposeInterstitial();
    openInputGate();
    platform::Clip* play = rootChild("play_btn");
    platform::Clip* rate = rootChild("rateBtn");
    if (play) play->setButtonMode(true);
    if (rate) rate->setButtonMode(true);
    onClick(play, "playTapped", &AppShell::playTapped);
    onClick(rate, "rateTapped", &AppShell::rateTapped);
}

void AppShell::playTapped(PointerEvent&) {
    playSound("Button");
    // Taken off at the first tap so that a second tap on the same button cannot repeat the step;
    // showPlayPage() adds it again.
    offClick(rootChild("play_btn"), "playTapped");
    show(Screen::Instructions);
}

void AppShell::showInstructions() {
    show(Screen::Instructions);
    onClick(rootChild("PrivacyClip"), "privacyTapped", &AppShell::privacyTapped);
    onClick(rootChild("next_btns"), "nextTapped", &AppShell::nextTapped);
    onClick(rootChild("rateBtn"), "rateTapped", &AppShell::rateTapped);
}

void AppShell::nextTapped(PointerEvent&) {
    playSound("Button");
    if (platform::Clip* next = rootChild("next_btns")) {
        next->setButtonMode(false);
        offClick(next, "nextTapped");
    }
    show(Screen::LevelSelect);
}

// ---- level select ----

void AppShell::showLevelSelect() {
    show(Screen::LevelSelect);
    state_.levelInPlay = false;
    dropControllersWithoutLevelClip();
    // Created on the first visit only; later visits leave the banner as it is.
    if (!state_.bannerCreated) {
        state_.bannerCreated = true;
        ads_.showBanner();
    }
    if (state_.interstitialDisposed) {
        state_.interstitialDisposed = false;
        ads_.loadInterstitial();
    }
    ads_.loadRewardedVideo();
    for (int level = 1; level <= levelCount(); ++level) {
        platform::Clip* button = rootChild("L" + std::to_string(level));
        if (!button) continue;
        // Frame 1 shows an open level, frame 2 a locked one. Both stay tappable, because a tap on
        // a locked level opens the unlock offer.
        button->gotoAndStop(state_.levelOpen(level) ? 1 : 2);
        button->setButtonMode(true);
        // The tap handler is shared by the buttons and learns the level from this number.
        button->num = level;
        onClick(button, "levelButtonTapped", &AppShell::levelButtonTapped);
    }
}

void AppShell::levelButtonTapped(PointerEvent& e) {
    // Kept apart from chosenLevel_ because toNextLevel() counts on from the button last selected.
    selectedButtonLevel_ = e.currentTarget->num;
    chosenLevel_ = selectedButtonLevel_;
    if (state_.levelOpen(chosenLevel_))
        show(Screen::Game);
    else
        openUnlockOffer();
}

// ---- game screen ----

void AppShell::showGameScreen() {
    show(Screen::Game);
    transition_ = rootChild("Loadpan_mc");
    if (platform::Clip* transition = transition_.get()) {
        // Parked at rest while its labels are bound, then played from kShutsInput below, so the
        // action on that label is in place when it is reached.
        transition->gotoAndStop(transitionLabels::kResting);
        platform::bindLabels(transition, owner_,
                             {{transitionLabels::kResting, [this] { transitionRests(); }},
                              {transitionLabels::kShutsInput, [this] { transitionShutsInput(); }},
                              {transitionLabels::kOpensInput, [this] { transitionOpensInput(); }},
                              {transitionLabels::kEnd, [this] { transitionEnds(); }}});
        transition->gotoAndPlay(transitionLabels::kShutsInput);
    }
    levelHolder_ = rootChild("StartGameMc");
    // Follows the holder lookup above, which it needs; without a holder it returns and no level
    // starts.
    showChosenLevel();
    bindEndOfLevelAd();
}

void AppShell::transitionRests() { transition_.gotoAndStop(transitionLabels::kResting); }
// The gate is shut from this label until the transition reaches kOpensInput, so taps cannot reach
// a level still covered.
void AppShell::transitionShutsInput() { closeInputGate(); }
void AppShell::transitionOpensInput() { openInputGate(); }

void AppShell::transitionEnds() {
    transition_.gotoAndStop(transitionLabels::kEnd);
    transition_.gotoAndStop(transitionLabels::kResting);
}

void AppShell::showChosenLevel() {
    show(Screen::Game);
    platform::Clip* holder = levelHolder_.get();
    if (!holder) return;
    // The holder has one frame per level, so level 3 goes to frame 3; the label bound there then
    // runs startLevel(3).
    holder->gotoAndStop(chosenLevel_);
    platform::LabelActions levelActions;
    for (int level = 1; level <= levelCount(); ++level)
        levelActions.push_back({levelHolderLabel(level), [this, level] { startLevel(level); }});
    platform::bindLabels(holder, owner_, levelActions);
}

void AppShell::startLevel(int level) {
    platform::Clip* holder = levelHolder_.get();
    if (!holder) return;
    holder->gotoAndStop(levelHolderLabel(level));
    platform::ClipRef& levelClip = levelClips_[level - 1];
    // The reference is renewed on each start, because a restart can bring a new clip under the
    // same name.
    levelClip = holder->child("MainGameMc" + std::to_string(level));
    // The old controller is retired before its successor is made, so two never act on the level
    // together.
    dropController(level);
    // Without a factory or a clip the slot stays empty, and controllerOf() then returns null for
    // this level.
    if (createLevel_ && levelClip) controllers_[level - 1] = createLevel_(level, levelClip.get(), *this);
}

// Returns to level select with the next level marked, but does not start it: after button 3,
// chosenLevel_ is 4. If there is no button for that level, selectedButtonLevel_ stays at 3.
void AppShell::toNextLevel() {
    show(Screen::LevelSelect);
    chosenLevel_ = selectedButtonLevel_ + 1;
    if (platform::Clip* next = rootChild("L" + std::to_string(chosenLevel_))) {
        next->num = chosenLevel_;
        selectedButtonLevel_ = chosenLevel_;
    }
}

}  // namespace shell
