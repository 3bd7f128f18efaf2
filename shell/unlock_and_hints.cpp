// The level unlock offer, the walkthrough hint and the privacy page.
#include "shell/app_shell.h"

namespace shell {

using platform::PointerEvent;

void AppShell::openUnlockOffer() {
    platform::Clip* dialog = rootChild("level_ad");
    if (!dialog) return;
    dialog->setPosition(0, 0);
    openInputGate();
    platform::Clip* yes = dialog->child("levelYes");
    platform::Clip* no = dialog->child("levelNo");
    if (yes) yes->setButtonMode(true);
    if (no) no->setButtonMode(true);
    ads_.loadRewardedVideo();
    onClick(yes, "unlockYesTapped", &AppShell::unlockYesTapped);
    onClick(no, "unlockNoTapped", &AppShell::unlockNoTapped);
}

void AppShell::unlockYesTapped(PointerEvent&) {
    // Yes while a rewarded video is on screen only closes the dialog.
    const bool unlocks = screen() == Screen::LevelSelect && hasLevel(chosenLevel_) && !state_.levelOpen(chosenLevel_) &&
                         !state_.rewardedVideoOnScreen;
    if (unlocks && chosenLevel_ == 2) {
        // Level 2 opens a second after its video starts, with input shut meanwhile.
        ads_.showRewardedVideo();
        closeInputGate();
        // The exit dialog opens the input gate within this second, so the chosen level may be
        // another level by then: the button opened is the one of the level unlocked now.
        services_.stage.timers().delay(owner_, 1000, [this, unlocked = chosenLevel_] {
            state_.unlockedLevels.insert(unlocked);
            if (platform::Clip* button = rootChild("L" + std::to_string(unlocked))) button->gotoAndStop(1);
            openInputGate();
        });
    } else if (unlocks) {
        // Every later level opens at once.
        state_.unlockedLevels.insert(chosenLevel_);
        if (platform::Clip* button = rootChild("L" + std::to_string(chosenLevel_))) button->gotoAndStop(1);
        ads_.showRewardedVideo();
    }
    if (platform::Clip* dialog = rootChild("level_ad")) {
        dialog->setPosition(0, -800);
        offClick(dialog->child("levelYes"), "unlockYesTapped");
    }
}

void AppShell::unlockNoTapped(PointerEvent&) {
    if (platform::Clip* dialog = rootChild("level_ad")) {
        dialog->setPosition(0, -800);
        offClick(dialog->child("levelNo"), "unlockNoTapped");
    }
}

void AppShell::openRequestedHint() {
    if (!state_.hintRequested) return;
    state_.hintRequested = false;
    if (hasLevel(chosenLevel_)) services_.browser.open(walkthroughAddress());
}

std::string AppShell::walkthroughAddress() const {
    const LevelSettings& settings = settings_.levels[chosenLevel_ - 1];
    const std::string& page = settings.walkthroughAddress;
    const engine::LevelInterface* level = controllerOf(chosenLevel_);
    if (!settings.ownWalkthroughPage || !level) return page;
    const engine::WalkthroughStep* step = engine::reachedStep(settings.walkthroughSteps, level->progressMarks());
    return step ? page + "#step-" + std::to_string(step->number) : page;
}

void AppShell::privacyTapped(PointerEvent&) {
    playSound("Button");
    services_.browser.open(settings_.privacyUrl);
}

}  // namespace shell
