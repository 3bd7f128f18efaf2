#pragma once
// The overlays on a level in play: home with its confirmation, the walkthrough hint, and the
// connectivity pop-up that pauses play while no network connection is active.
#include <functional>

#include "engine/level_component.h"

namespace engine {

class Overlays : LevelComponent {
public:
    // `saveGame` writes the saved game when the player confirms going home.
    Overlays(const LevelParts& parts, std::function<void()> saveGame);

    // At the start of play no overlay shows.
    void hide();
    // Arms the home and hint buttons and the connectivity check, and checks at once.
    void arm();
    // What the last check found: an active interface, and a mobile connection (which the
    // interface list never tells apart, so it is never set).
    bool hasWifi() const { return hasWifi_; }
    bool hasMobile() const { return hasMobile_; }

private:
    void askHome(platform::PointerEvent& e);
    void goHome(platform::PointerEvent& e);
    void stayInGame(platform::PointerEvent& e);
    void showHint(platform::PointerEvent& e);
    void watchConnection();
    void exitForNoConnection(platform::PointerEvent& e);
    void checkConnection();

    std::function<void()> saveGame_;
    bool hasWifi_ = false;
    bool hasMobile_ = false;
};

}  // namespace engine
