/*
 * Runs two one-second intervals, one raising the score and one lowering the countdown, and writes
 * both into the level's text clips. The intervals keep firing while the game is held, but each
 * tick asks the shell's switches first and then changes nothing.
 */
#include "engine/play_clock.h"

namespace engine {

namespace {

constexpr double kTickMs = 1000;
constexpr int kScorePerTick = 7;

}  // namespace

void PlayClock::start() {
    auto& timers = services().stage.timers();
    // Without this a second start would leave the old intervals running beside the new ones and
    // count double.
    timers.cancel(scoreTimer_);
    timers.cancel(countdownTimer_);
    scoreTimer_ = timers.interval(owner_, kTickMs, [this] { addScore(); });
    countdownTimer_ = timers.interval(owner_, kTickMs, [this] { countDown(); });
}

void PlayClock::stop() {
    auto& timers = services().stage.timers();
    timers.cancel(scoreTimer_);
    timers.cancel(countdownTimer_);
}

void PlayClock::stopScore() { services().stage.timers().cancel(scoreTimer_); }

bool PlayClock::running() const {
    return shell().switches().playClockRuns();
}

void PlayClock::addScore() {
    if (!running()) return;
    int& score = state_.score;
    // The limit is tested by subtraction because adding 7 first could overflow the int.
    score = score > LevelState::kMaxScore - kScorePerTick ? LevelState::kMaxScore : score + kScorePerTick;
    if (platform::Clip* text = levelClip_.child("Scoretxt")) text->setText(std::to_string(score));
}

void PlayClock::countDown() {
    if (!running()) return;
    state_.countdown -= 1;
    // The tick after 1 shows 480 again, not 0.
    if (state_.countdown <= 0) {
        state_.countdown = kCountdownStart;
        auto& timers = services().stage.timers();
        timers.cancel(countdownTimer_);
        countdownTimer_ = timers.interval(owner_, kTickMs, [this] { countDown(); });
    }
    if (platform::Clip* text = levelClip_.child("TimeTxt")) text->setText(std::to_string(state_.countdown));
}

}  // namespace engine
