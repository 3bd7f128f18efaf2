// The overlays on a level in play: home with its confirmation, the walkthrough hint, and
// the connectivity pop-up that pauses play while no network connection is active.
#include "engine/level_controller.h"

namespace engine {

using platform::PointerEvent;

void LevelController::HINT_HOME_FUN() {
    platform::Clip* level = GAME_LEVEL.get();
    if (!level) return;
    onTap(level->child("HOME_BTN"), "HOME_CLICK_FUN", [this](PointerEvent& e) { HOME_CLICK_FUN(e); });
    onTap(level->find("HomeMc.hmeYesBtn"), "HOME_YES_FUN", [this](PointerEvent& e) { HOME_YES_FUN(e); });
    onTap(level->find("HomeMc.hmeNoBtn"), "HOME_NO_FUN", [this](PointerEvent& e) { HOME_NO_FUN(e); });
    onTap(level->child("HINT_BTN"), "HINT_CLICK_FUN", [this](PointerEvent& e) { HINT_CLICK_FUN(e); });
    for (const char* button : {"HOME_BTN", "HINT_BTN"}) level->stage().touchFeedback().fadeWhileBusy(level->child(button));
    INTERNETCHECKFUN();
    isConnectionOn();
}

void LevelController::HOME_CLICK_FUN(PointerEvent&) {
    shell().playSound("Button");
    shell().switches().setHomeConfirmOpen(true);
    if (platform::Clip* home = GAME_LEVEL.child("HomeMc")) home->setVisible(true);
}

void LevelController::HOME_YES_FUN(PointerEvent&) {
    // Leaving the game screen takes the level clip with it, and with it the way to the
    // root: that is taken now.
    ShellAccess& app = shell();
    platform::ClipRef root(rootClip());
    app.playSound("Button");
    SAVE_FUN();
    if (platform::Clip* home = GAME_LEVEL.child("HomeMc")) home->setVisible(false);
    // From here this controller's registrations are gone; it only finishes this handler.
    app.dropController(level());
    app.switches().setHomeConfirmOpen(false);
    app.switches().setLevelInPlay(false);
    root.gotoAndStop("a4");
}

void LevelController::HOME_NO_FUN(PointerEvent&) {
    shell().playSound("Button");
    shell().switches().setHomeConfirmOpen(false);
    if (platform::Clip* home = GAME_LEVEL.child("HomeMc")) home->setVisible(false);
}

void LevelController::HINT_CLICK_FUN(PointerEvent&) {
    shell().playSound("Button");
    shell().switches().requestHint();
    shell().openRequestedHint();
    if (platform::Clip* video = GAME_LEVEL.child("watch_vid")) video->setVisible(false);
}

void LevelController::INTERNETCHECKFUN() {
    platform::Clip* popUp = GAME_LEVEL.child("popUp");
    if (popUp) {
        popUp->setVisible(false);
        onTap(popUp->child("okBtn"), "okBtnFun", [this](PointerEvent& e) { okBtnFun(e); });
    }
    // The network holds a plain callback, not an owned registration: it must go quiet by
    // itself once this controller has been dropped.
    platform::OwnerToken alive = owner_.token();
    services().network.onChange([this, alive] {
        if (!alive.expired()) onNetwork_ChangeHandler();
    });
}

void LevelController::okBtnFun(PointerEvent&) {
    shell().playSound("Button");
    services().lifecycle.exit();
}

void LevelController::isConnectionOn() {
    platform::Clip* level = GAME_LEVEL.get();
    if (!level) return;
    platform::NetworkService& network = services().network;
    if (network.supported()) {
        for (const platform::NetworkInterfaceInfo& link : network.interfaces()) {
            if (link.active) {
                hasWifi = true;
                break;
            }
            hasWifi = false;
            hasMobile = false;
        }
    }
    LevelSwitches& s = shell().switches();
    if (hasWifi || hasMobile) {
        if (platform::Clip* popUp = level->child("popUp")) popUp->setVisible(false);
        if (s.pausedForNetwork()) {
            s.setPausedForNetwork(false);
            shell().destroyBanner();
            shell().showBanner();
            if (s.levelInPlay()) shell().connectionSoundHook();
        } else if (s.levelInPlay()) {
            shell().connectionSoundHook();
        }
        return;
    }
    // The level start page is never paused; every room view and the final page are.
    if (level->currentFrame() <= 1) return;
    s.setPausedForNetwork(true);
    // Never cancelled: a connection found within the second ends the pause, and then the
    // pop-up must not come over the running game.
    after(1000, [this] {
        platform::Clip* now = GAME_LEVEL.get();
        if (!now || hasWifi || hasMobile) return;
        services().sound.stopAll();
        if (platform::Clip* popUp = now->child("popUp")) popUp->setVisible(true);
    });
}

void LevelController::onNetwork_ChangeHandler() { isConnectionOn(); }

}  // namespace engine
