#include "platform/sdl_sound.h"

#include <SDL.h>

namespace platform {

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
    SDL_PauseAudioDevice(device_, 0);
}

SdlSound::~SdlSound() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlSound::play(const std::string& name) {
    if (device_ == 0 || name != kButtonSound) return;
    // Restart rather than append: a burst of taps should not turn into a queue of clicks.
    SDL_ClearQueuedAudio(device_);
    const auto bytes = static_cast<Uint32>(click_.size() * sizeof(std::int16_t));
    if (SDL_QueueAudio(device_, click_.data(), bytes) != 0) {
        report(std::string("sound play failed: ") + SDL_GetError());
    }
}

void SdlSound::stopAll() {
    if (device_ != 0) SDL_ClearQueuedAudio(device_);
}

std::size_t SdlSound::queuedBytes() const {
    return device_ != 0 ? SDL_GetQueuedAudioSize(device_) : 0;
}

void SdlSound::report(const std::string& line) {
    if (log_) log_->write(line);
}

}  // namespace platform
