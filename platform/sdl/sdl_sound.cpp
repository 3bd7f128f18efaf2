#include "platform/sdl/sdl_sound.h"

#include <SDL.h>

#include <cstdint>

namespace platform {
namespace {

// How often a finished click is looked for, once its own length has passed.
constexpr Uint32 kDrainCheckMs = 20;

// On SDL's timer thread. The device id is the whole state, so a sound already gone leaves
// nothing dangling: a closed device only makes the calls fail.
Uint32 pauseWhenDrained(Uint32 /*interval*/, void* device) {
    const auto id = static_cast<SDL_AudioDeviceID>(reinterpret_cast<std::uintptr_t>(device));
    if (SDL_GetQueuedAudioSize(id) > 0) return kDrainCheckMs;
    SDL_PauseAudioDevice(id, 1);
    return 0;
}

}  // namespace

SdlSound::SdlSound(DebugLog* log) : log_(log) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        report(std::string("sound off: audio unavailable: ") + SDL_GetError());
        return;
    }
    subsystemStarted_ = true;

    SDL_AudioSpec wanted{};
    wanted.freq = kSampleRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = 512;  // about 12 ms: short enough that a click follows the tap
    wanted.callback = nullptr;  // queued audio: play() hands the whole click over at once
    // No allowed changes: SDL converts to whatever the hardware wants behind the queue.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device_ == 0) {
        report(std::string("sound off: no audio device: ") + SDL_GetError());
        return;
    }
    click_ = synthesiseClick(kSampleRate);
    // The device stays paused while nothing plays (it opens paused): a running device
    // keeps SDL's audio thread feeding it silence.
    timerStarted_ = SDL_InitSubSystem(SDL_INIT_TIMER) == 0;
    if (!timerStarted_) report(std::string("sound stays on between clicks: no timer: ") + SDL_GetError());
}

SdlSound::~SdlSound() {
    if (drainCheck_ != 0) SDL_RemoveTimer(drainCheck_);
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (timerStarted_) SDL_QuitSubSystem(SDL_INIT_TIMER);
    if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlSound::play(const std::string& name) {
    if (device_ == 0 || name != kButtonSound) return;
    // Restart rather than append: a burst of taps should not turn into a queue of clicks.
    SDL_ClearQueuedAudio(device_);
    const auto bytes = static_cast<Uint32>(click_.size() * sizeof(std::int16_t));
    if (SDL_QueueAudio(device_, click_.data(), bytes) != 0) {
        report(std::string("sound play failed: ") + SDL_GetError());
        return;
    }
    SDL_PauseAudioDevice(device_, 0);
    if (!timerStarted_) return;
    // One check at a time, due when the click should have ended.
    if (drainCheck_ != 0) SDL_RemoveTimer(drainCheck_);
    const auto clickMs = static_cast<Uint32>(click_.size() * 1000 / kSampleRate);
    drainCheck_ = SDL_AddTimer(clickMs + kDrainCheckMs, pauseWhenDrained,
                               reinterpret_cast<void*>(static_cast<std::uintptr_t>(device_)));
}

void SdlSound::stopAll() {
    if (device_ == 0) return;
    SDL_ClearQueuedAudio(device_);
    if (timerStarted_) SDL_PauseAudioDevice(device_, 1);
}

bool SdlSound::playing() const {
    return device_ != 0 && SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_PLAYING;
}

std::size_t SdlSound::queuedBytes() const {
    return device_ != 0 ? SDL_GetQueuedAudioSize(device_) : 0;
}

void SdlSound::report(const std::string& line) {
    if (log_) log_->write(line);
}

}  // namespace platform
