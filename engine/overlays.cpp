#include "engine/overlays.h"

namespace engine {

using platform::PointerEvent;

Overlays::Overlays(const LevelParts& parts, std::function<void()> saveGame)
    : LevelComponent(parts), saveGame_(std::move(saveGame)) {}

void Overlays::hide() {
    for (const char* name : {"watch_vid", "HomeMc", "popUp"})
        if (platform::Clip* c = levelClip_.child(name)) c->setVisible(false);
}

void Overlays::arm() {
    platform::Clip* level = levelClip_.get();
    if (!level) return;
    onTap(level->child("HOME_BTN"), "askHome", [this](PointerEvent& e) { askHome(e); });
    onTap(level->find("HomeMc.hmeYesBtn"), "goHome", [this](PointerEvent& e) { goHome(e); });
    onTap(level->find("HomeMc.hmeNoBtn"), "stayInGame", [this](PointerEvent& e) { stayInGame(e); });
    onTap(level->child("HINT_BTN"), "showHint", [this](PointerEvent& e) { showHint(e); });
    for (const char* button : {"HOME_BTN", "HINT_BTN"}) level->stage().touchFeedback().fadeWhileBusy(level->child(button));
    watchConnection();
    checkConnection();
}

void Overlays::askHome(PointerEvent&) {
    shell().playSound("Button");
    shell().switches().setHomeConfirmOpen(true);
    if (platform::Clip* home = levelClip_.child("HomeMc")) home->setVisible(true);
}

void Overlays::goHome(PointerEvent&) {
    // Leaving the game screen takes the level clip with it, and with it the way to the
    // root: that is taken now.
    ShellAccess& app = shell();
    platform::ClipRef root(rootClip());
    app.playSound("Button");
    saveGame_();
    if (platform::Clip* home = levelClip_.child("HomeMc")) home->setVisible(false);
    // From here the level's registrations are gone; this only finishes the handler.
    app.dropController(definition_.level);
    app.switches().setHomeConfirmOpen(false);
    app.switches().setLevelInPlay(false);
    root.gotoAndStop("a4");
}

void Overlays::stayInGame(PointerEvent&) {
    shell().playSound("Button");
    shell().switches().setHomeConfirmOpen(false);
    if (platform::Clip* home = levelClip_.child("HomeMc")) home->setVisible(false);
}

void Overlays::showHint(PointerEvent&) {
    shell().playSound("Button");
    shell().switches().requestHint();
    shell().openRequestedHint();
    if (platform::Clip* video = levelClip_.child("watch_vid")) video->setVisible(false);
}

void Overlays::watchConnection() {
    platform::Clip* popUp = levelClip_.child("popUp");
    if (popUp) {
        popUp->setVisible(false);
        onTap(popUp->child("okBtn"), "exitForNoConnection", [this](PointerEvent& e) { exitForNoConnection(e); });
    }
    // The network holds a plain callback, not an owned registration: it must go quiet by
    // itself once the level has been dropped.
    platform::OwnerToken alive = owner_.token();
    services().network.onChange([this, alive] {
        if (!alive.expired()) checkConnection();
    });
}

void Overlays::exitForNoConnection(PointerEvent&) {
    shell().playSound("Button");
    services().lifecycle.exit();
}

void Overlays::checkConnection() {
    platform::Clip* level = levelClip_.get();
    if (!level) return;
    platform::NetworkService& network = services().network;
    if (network.supported()) {
        for (const platform::NetworkInterfaceInfo& link : network.interfaces()) {
            if (link.active) {
                hasWifi_ = true;
                break;
            }
            hasWifi_ = false;
            hasMobile_ = false;
        }
    }
    LevelSwitches& s = shell().switches();
    if (hasWifi_ || hasMobile_) {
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
    level_.after(1000, [this] {
        platform::Clip* now = levelClip_.get();
        if (!now || hasWifi_ || hasMobile_) return;
        services().sound.stopAll();
        if (platform::Clip* popUp = now->child("popUp")) popUp->setVisible(true);
    });
}

}  // namespace engine
