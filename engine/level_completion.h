#pragma once
// The end of a level: the exit door ends play, the end-of-level ad clip plays, the final page
// shows the score, and the player plays again or goes on to the next level.
#include <functional>

#include "engine/item_drag.h"
#include "engine/level_component.h"
#include "engine/play_clock.h"
#include "platform/runtime/record_store.h"

namespace engine {

class LevelCompletion : LevelComponent {
public:
    // `resetGame` sets the level back to a new game's tables.
    LevelCompletion(const LevelParts& parts, PlayClock& clock, ItemDrag& drag, platform::Record& record,
                    std::function<void()> resetGame);

    // Play stops: no clock, no drag, no sound. Repeating it changes nothing.
    void endPlay();
    // The door has started to open: the turning arrows go.
    void doorOpened();
    void showEndOfLevelAd();
    void toFinalPage();
    // The frame action of FinalPage.
    void showFinalPage();

private:
    void nextLevel(platform::PointerEvent& e);
    void playAgain(platform::PointerEvent& e);

    PlayClock& clock_;
    ItemDrag& drag_;
    platform::Record& record_;
    std::function<void()> resetGame_;
    // Set when the player goes on from the final page to play again, so that a late second
    // end-of-level call from the ad clip does not end the new play.
    bool finalPageLeft_ = false;
};

}  // namespace engine
