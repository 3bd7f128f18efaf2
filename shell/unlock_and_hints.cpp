// The level unlock offer, the walkthrough hint and the privacy page.
#include "shell/main_class.h"

namespace shell {

using platform::PointerEvent;

void MainClass::Ad_Show_Func() {
    platform::Clip* dialog = rootChild("level_ad");
    if (!dialog) return;
    dialog->setPosition(0, 0);
    Main_EnabledFunc();
    platform::Clip* yes = dialog->child("levelYes");
    platform::Clip* no = dialog->child("levelNo");
    if (yes) yes->setButtonMode(true);
    if (no) no->setButtonMode(true);
    ads_.preloadRewardAd();
    onClick(yes, "Yes_Tween", &MainClass::Yes_Tween);
    onClick(no, "No_Tween", &MainClass::No_Tween);
}

void MainClass::Yes_Tween(PointerEvent&) {
    // Yes while a rewarded video is on screen only closes the dialog.
    const bool unlocks = screen() == Screen::LevelSelect && hasLevel(LEVEL_NUM_) && !state_.levelOpen(LEVEL_NUM_) &&
                         !state_.rewardedVideoOnScreen;
    if (unlocks && LEVEL_NUM_ == 2) {
        // Level 2 opens a second after its video starts, with input shut meanwhile.
        ads_.showPendingReward();
        Main_DisabledFunc();
        // The exit dialog opens the input gate within this second, so LEVEL_NUM may name
        // another level by then: the button opened is the one of the level unlocked now.
        services_.stage.timers().delay(owner_, 1000, [this, unlocked = LEVEL_NUM_] {
            state_.unlockedLevels.insert(unlocked);
            if (platform::Clip* button = rootChild("L" + std::to_string(unlocked))) button->gotoAndStop(1);
            Main_EnabledFunc();
        });
    } else if (unlocks) {
        // Every later level opens at once.
        state_.unlockedLevels.insert(LEVEL_NUM_);
        if (platform::Clip* button = rootChild("L" + std::to_string(LEVEL_NUM_))) button->gotoAndStop(1);
        ads_.showPendingReward();
    }
    if (platform::Clip* dialog = rootChild("level_ad")) {
        dialog->setPosition(0, -800);
        offClick(dialog->child("levelYes"), "Yes_Tween");
    }
}

void MainClass::No_Tween(PointerEvent&) {
    if (platform::Clip* dialog = rootChild("level_ad")) {
        dialog->setPosition(0, -800);
        offClick(dialog->child("levelNo"), "No_Tween");
    }
}

void MainClass::HINT_CHECK_FUN() {
    if (!state_.hintRequested) return;
    state_.hintRequested = false;
    if (hasLevel(LEVEL_NUM_)) services_.browser.open(walkthroughAddress());
}

std::string MainClass::walkthroughAddress() const {
    const LevelSettings& settings = settings_.levels[LEVEL_NUM_ - 1];
    const std::string& page = settings.walkthroughAddress;
    const engine::LevelInterface* level = controllerOf(LEVEL_NUM_);
    if (!settings.ownWalkthroughPage || !level) return page;
    const engine::WalkthroughStep* step = engine::reachedStep(settings.walkthroughSteps, level->progressMarks());
    return step ? page + "#step-" + std::to_string(step->number) : page;
}

void MainClass::PrivacyBtnFun(PointerEvent&) {
    playSound("Button");
    services_.browser.open(settings_.privacyUrl);
}

}  // namespace shell
