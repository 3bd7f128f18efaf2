/*
 * Checks the click's waveform as plain sample data, then the sound service on SDL's dummy audio
 * driver and on a driver name that does not exist. The service tests share a fixture that saves
 * and restores SDL_AUDIODRIVER, since the variable belongs to the whole process. Each of them sets
 * the variable before it builds an SdlSound, because SDL reads it when audio starts up. Queue size
 * and the playing state then show what play and stopAll did.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/sdl/sdl_sound.h"

namespace platform {
namespace {

TEST(SynthesiseClickTest, IsAShortDecayingBlipSilentAtBothEnds) {
    for (const int rate : {44100, 48000}) {
        const std::vector<std::int16_t> click = synthesiseClick(rate);
        ASSERT_FALSE(click.empty());
        // Samples over rate gives the length: 0.04 to 0.06 s is 1764 to 2646 samples at 44100 Hz
        // and 1920 to 2880 at 48000 Hz.
        const double seconds = static_cast<double>(click.size()) / rate;
        EXPECT_GE(seconds, 0.04) << rate;
        EXPECT_LE(seconds, 0.06) << rate;

        int peak = 0;
        for (std::int16_t s : click) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 32767 / 5) << "audible";
        EXPECT_LT(peak, 32767) << "not clipped";
        EXPECT_LT(std::abs(click.front()), 330) << "starts without a pop";
        EXPECT_LT(std::abs(click.back()), 330) << "ends without a pop";

        // Sums of squared samples compare the energy of the halves, so the sign of a sample does
        // not matter. With an odd count the middle sample falls in the second half.
        double firstHalf = 0, secondHalf = 0;
        for (std::size_t i = 0; i < click.size(); ++i) {
            (i < click.size() / 2 ? firstHalf : secondHalf) += static_cast<double>(click[i]) * click[i];
        }
        EXPECT_GT(firstHalf, 10 * secondHalf) << "decays";
        EXPECT_EQ(click, synthesiseClick(rate)) << "the same click every time";
    }
}

// Runs each test with its own SDL_AUDIODRIVER and puts the previous one back.
class SdlSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Copied into a string because a later setenv may invalidate the pointer getenv returned.
        // An unset variable leaves previous_ empty, which tells TearDown to unset it again.
        if (const char* value = std::getenv("SDL_AUDIODRIVER")) previous_ = value;
    }
    void TearDown() override {
        if (previous_) {
            setenv("SDL_AUDIODRIVER", previous_->c_str(), 1);
        } else {
            unsetenv("SDL_AUDIODRIVER");
        }
    }

private:
    std::optional<std::string> previous_;
};

TEST_F(SdlSoundTest, DummyDeviceQueuesTheClickRestartsItAndStops) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    DebugLog log;
    SdlSound sound(&log);
    // The log may be empty even on failure, so front() is guarded here.
    ASSERT_TRUE(sound.available()) << (log.lines().empty() ? "" : log.lines().front());
    EXPECT_TRUE(log.lines().empty());

    // Holding the device lock keeps the dummy device from draining the queue meanwhile.
    SDL_LockAudioDevice(sound.device());
    sound.play("Unknown");
    EXPECT_EQ(sound.queuedBytes(), 0u) << "an unknown name plays nothing";
    sound.play("Button");
    const std::size_t once = sound.queuedBytes();
    EXPECT_GT(once, 0u);
    sound.play("Button");
    // Appending instead of restarting would give twice the bytes of one click.
    EXPECT_EQ(sound.queuedBytes(), once) << "a second tap restarts the click";
    sound.stopAll();
    EXPECT_EQ(sound.queuedBytes(), 0u);
    SDL_UnlockAudioDevice(sound.device());

    // Repeated without the device lock, so the calls run while the audio thread may be draining
    // the queue. Nothing is compared because the queue size now depends on timing.
    sound.play("Button");
    sound.play("Button");
    sound.stopAll();
}

// A running device keeps SDL's audio thread feeding it silence, so it runs only while a
// click plays: paused at start, running from a tap, paused again once the click is out or
// stopped.
TEST_F(SdlSoundTest, DeviceRunsOnlyWhileAClickPlays) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    DebugLog log;
    SdlSound sound(&log);
    ASSERT_TRUE(sound.available()) << (log.lines().empty() ? "" : log.lines().front());
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    EXPECT_FALSE(sound.playing()) << "nothing played yet";

    sound.play("Unknown");
    EXPECT_FALSE(sound.playing()) << "an unknown name plays nothing";

    sound.play("Button");
    EXPECT_TRUE(sound.playing());
    // The dummy driver plays the 50 ms click out in real time; a generous deadline only
    // keeps a broken pause from hanging the suite.
    const Uint32 deadline = SDL_GetTicks() + 5000;
    while (sound.playing() && !SDL_TICKS_PASSED(SDL_GetTicks(), deadline)) SDL_Delay(5);
    EXPECT_FALSE(sound.playing()) << "paused once the click is out";
    EXPECT_EQ(sound.queuedBytes(), 0u);

    sound.play("Button");
    EXPECT_TRUE(sound.playing()) << "a later tap plays again";
    // No wait follows, so the pause has to come from stopAll itself and not from the click running
    // out.
    sound.stopAll();
    EXPECT_FALSE(sound.playing()) << "stopped is paused at once";
}

TEST_F(SdlSoundTest, MissingDriverLeavesAWorkingSilentServiceAndOneLogLine) {
    setenv("SDL_AUDIODRIVER", "nonexistent", 1);
    DebugLog log;
    {
        SdlSound sound(&log);
        EXPECT_FALSE(sound.available());
        sound.play("Button");
        sound.play("Unknown");
        sound.stopAll();
        EXPECT_EQ(sound.queuedBytes(), 0u);
        EXPECT_FALSE(sound.playing());
    }
    // Counted after the inner scope has destroyed the service, so a line logged by any of the
    // calls or by the destructor would show up as a second one.
    ASSERT_EQ(log.lines().size(), 1u);
    const std::string& line = log.lines().front();
    EXPECT_NE(line.find("sound off"), std::string::npos) << line;
    EXPECT_NE(line.find("nonexistent"), std::string::npos) << "names the cause: " << line;
    EXPECT_EQ(line.find('\n'), std::string::npos);
}

TEST_F(SdlSoundTest, WorksWithoutALog) {
    setenv("SDL_AUDIODRIVER", "nonexistent", 1);
    SdlSound sound;
    sound.play("Button");
    sound.stopAll();
    EXPECT_FALSE(sound.available());
}

}  // namespace
}  // namespace platform
