#pragma once
// Sound through SDL audio. The sounds are synthesised at start-up, so there are no sound
// files to ship. Without an audio device the service stays silent and says why once. The
// device is paused while nothing plays.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/runtime/click_sound.h"
#include "platform/runtime/services.h"

namespace platform {

class SdlSound : public SoundService {
public:
    static constexpr int kSampleRate = 44100;

    explicit SdlSound(DebugLog* log = nullptr);
    ~SdlSound() override;
    SdlSound(const SdlSound&) = delete;
    SdlSound& operator=(const SdlSound&) = delete;

    // "Button" restarts the click if it is still playing; other names play nothing.
    void play(const std::string& name) override;
    void stopAll() override;

    bool available() const { return device_ != 0; }
    // The SDL audio device id (0 when there is none), for locking it in tests.
    std::uint32_t device() const { return device_; }
    // Bytes still waiting to be played.
    std::size_t queuedBytes() const;
    // Whether the device runs: from a play until its click has been played out.
    bool playing() const;

private:
    void report(const std::string& line);

    DebugLog* log_;
    bool subsystemStarted_ = false;
    bool timerStarted_ = false;
    std::uint32_t device_ = 0;
    int drainCheck_ = 0;  // the SDL timer that pauses the device once the click is out
    std::vector<std::int16_t> click_;
};

}  // namespace platform
