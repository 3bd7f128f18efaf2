// The end of a level: play stops, the final page shows the score, and the player plays
// again or goes on to the next level.
#include "engine/level_controller.h"

namespace engine {

using platform::PointerEvent;
using platform::PointerEventType;

// The end of play comes by two routes (the ad clip's end and the interstitial's
// continuation), and both may run; the second repeats this with the same result. Once the
// player has gone on to play again, a late one must not end the new play.
void LevelController::REMOVE_LIST() {
    // A level clip that has left the game screen has no play left to end.
    if (finalPageLeft_ || !rootClip()) return;
    cancelIntervals();
    shell().switches().GAME_STARTED = false;
    for (int item = 1; item <= state_.itemCount; ++item) {
        platform::Clip* md = icon(item);
        if (!md) continue;
        md->setButtonMode(false);
        md->removeHandler(PointerEventType::Press, owner_, "PAN_DOWN_FUN");
    }
    services().sound.stopAll();
}

void LevelController::exitDoorOpened() {
    for (const char* arrow : {"RightBtn", "LeftBtn"})
        if (platform::Clip* a = GAME_LEVEL.child(arrow)) a->setVisible(false);
    shell().switches().LevelCompletbg = true;
    finalPageLeft_ = false;
}

void LevelController::showEndOfLevelAd() {
    platform::ClipRef adClip = shell().ADSCLIP();
    adClip.setVisible(true);
    // Arriving at a2 gives the ad clip a fresh inner clip, so that is fetched afterwards.
    adClip.gotoAndStop("a2");
    shell().ADS_SUBCLIP().gotoAndPlay("a2");
}

void LevelController::toFinalPage() {
    REMOVE_LIST();
    GAME_LEVEL.gotoAndStop("FinalPage");
}

void LevelController::FINAL_PAGE_FUN() {
    platform::Clip* level = GAME_LEVEL.get();
    if (!level) return;
    if (finalPageLeft_) {
        // A late route after the player went on: it hid the ad clip and marked the ad as
        // shown, which the final page would have undone; without that the next door's ad
        // clip would never bind and the level could not end.
        shell().switches().adIsshowed = false;
        platform::ClipRef adClip = shell().ADSCLIP();
        adClip.gotoAndStop("a1");
        adClip.setVisible(true);
        return;
    }
    // This is also the frame action of FinalPage, so arriving there has run it once already.
    level->gotoAndStop("FinalPage");
    if (platform::Clip* total = level->child("total_txt")) total->setText(std::to_string(state_.score));
    EnabledFunc();
    GAME_RESET_FUN();
    platform::ClipRef adClip = shell().ADSCLIP();
    adClip.gotoAndStop("a1");
    adClip.setVisible(true);
    state_.countdown = kCountdownStart;
    record_->clear();
    onTap(level->child("again_btn"), "AGAINBTN_FUN", [this](PointerEvent& e) { AGAINBTN_FUN(e); });
    onTap(level->child("rateBtn"), "rateBtnFun", [this](PointerEvent& e) { rateBtnFun(e); });
    onTap(level->child("NextLevel"), "NextLevelFun", [this](PointerEvent& e) { NextLevelFun(e); });
}

void LevelController::NextLevelFun(PointerEvent&) {
    GAME_RESET_FUN();
    record_->clear();
    services().stage.timers().cancel(gid);
    services().sound.stopAll();
    ShellAccess& app = shell();
    app.switches().HOME_PRESSED = false;
    app.switches().GAME_STARTED = false;
    app.dropController(level());
    app.Level_next();
}

void LevelController::AGAINBTN_FUN(PointerEvent&) {
    GAME_RESET_FUN();
    record_->clear();
    services().stage.timers().cancel(gid);
    services().sound.stopAll();
    finalPageLeft_ = true;
    GAME_LEVEL.gotoAndStop("PLAYPAGE");
}

}  // namespace engine
