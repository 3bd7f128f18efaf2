#include "engine/level_completion.h"

namespace engine {

using platform::PointerEvent;

LevelCompletion::LevelCompletion(const LevelParts& parts, PlayClock& clock, ItemDrag& drag, platform::Record& record,
                                 std::function<void()> resetGame)
    : LevelComponent(parts), clock_(clock), drag_(drag), record_(record), resetGame_(std::move(resetGame)) {}

// The end of play comes by two routes (the ad clip's end and the interstitial's
// continuation), and both may run; the second repeats this with the same result. Once the
// player has gone on to play again, a late one must not end the new play.
void LevelCompletion::endPlay() {
    // A level clip that has left the game screen has no play left to end.
    if (finalPageLeft_ || !rootClip()) return;
    clock_.stop();
    shell().switches().setLevelInPlay(false);
    drag_.disarmIcons();
    services().sound.stopAll();
}

void LevelCompletion::doorOpened() {
    for (const char* arrow : {"RightBtn", "LeftBtn"})
        if (platform::Clip* a = levelClip_.child(arrow)) a->setVisible(false);
    shell().switches().setLevelCompleted(true);
    finalPageLeft_ = false;
}

void LevelCompletion::showEndOfLevelAd() {
    platform::ClipRef adClip = shell().endOfLevelAdClip();
    adClip.setVisible(true);
    // Arriving at a2 gives the ad clip a fresh inner clip, so that is fetched afterwards.
    adClip.gotoAndStop("a2");
    shell().endOfLevelAdInnerClip().gotoAndPlay("a2");
}

void LevelCompletion::toFinalPage() {
    endPlay();
    levelClip_.gotoAndStop("FinalPage");
}

void LevelCompletion::showFinalPage() {
    platform::Clip* level = levelClip_.get();
    if (!level) return;
    if (finalPageLeft_) {
        // A late route after the player went on: it hid the ad clip and marked the ad as
        // shown, which the final page would have undone; without that the next door's ad
        // clip would never bind and the level could not end.
        shell().switches().allowEndOfLevelAd();
        platform::ClipRef adClip = shell().endOfLevelAdClip();
        adClip.gotoAndStop("a1");
        adClip.setVisible(true);
        return;
    }
    // This is also the frame action of FinalPage, so arriving there has run it once already.
    level->gotoAndStop("FinalPage");
    if (platform::Clip* total = level->child("total_txt")) total->setText(std::to_string(state_.score));
    level_.openInputGate();
    resetGame_();
    platform::ClipRef adClip = shell().endOfLevelAdClip();
    adClip.gotoAndStop("a1");
    adClip.setVisible(true);
    state_.countdown = kCountdownStart;
    record_.clear();
    onTap(level->child("again_btn"), "playAgain", [this](PointerEvent& e) { playAgain(e); });
    onTap(level->child("rateBtn"), "rate", [this](PointerEvent&) { shell().playSound("Button"); });
    onTap(level->child("NextLevel"), "nextLevel", [this](PointerEvent& e) { nextLevel(e); });
}

void LevelCompletion::nextLevel(PointerEvent&) {
    resetGame_();
    record_.clear();
    clock_.stopScore();
    services().sound.stopAll();
    ShellAccess& app = shell();
    app.switches().setHomeConfirmOpen(false);
    app.switches().setLevelInPlay(false);
    app.dropController(definition_.level);
    app.toNextLevel();
}

void LevelCompletion::playAgain(PointerEvent&) {
    resetGame_();
    record_.clear();
    clock_.stopScore();
    services().sound.stopAll();
    finalPageLeft_ = true;
    levelClip_.gotoAndStop("PLAYPAGE");
}

}  // namespace engine
