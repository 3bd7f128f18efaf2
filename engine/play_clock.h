#pragma once
// The score and the countdown of a level in play: each rises or falls once a second while
// the game runs and no overlay, pause or background holds it.
#include "engine/level_component.h"
#include "platform/runtime/scheduler.h"

namespace engine {

class PlayClock : LevelComponent {
public:
    explicit PlayClock(const LevelParts& parts) : LevelComponent(parts) {}

    void start();
    void stop();
    // The score stops; the countdown's interval is left to the game's switches.
    void stopScore();

private:
    bool running() const;
    void addScore();
    void countDown();

    platform::TimerId scoreTimer_ = 0;
    platform::TimerId countdownTimer_ = 0;
};

}  // namespace engine
