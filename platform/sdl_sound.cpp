#include "platform/sdl_sound.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {
namespace {

constexpr const char* kButtonSound = "Button";
constexpr double kClickSeconds = 0.05;

}  // namespace

std::vector<std::int16_t> synthesiseClick(int sampleRate) {
    const int count = static_cast<int>(std::lround(sampleRate * kClickSeconds));
    std::vector<std::int16_t> samples(static_cast<std::size_t>(std::max(count, 0)));
    std::uint32_t noiseState = 0x2545f491u;  // fixed seed: the same click on every run
    double phase = 0;
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        // Gliding from 2.2 kHz down to 1.2 kHz sounds like a soft tick rather than a beep.
        const double frequency = 1200.0 + 1000.0 * std::exp(-t / 0.008);
        phase += 2 * std::numbers::pi * frequency / sampleRate;
        const double tone = std::sin(phase) * std::exp(-t / 0.012);
        noiseState = noiseState * 1664525u + 1013904223u;
        const double white = static_cast<double>(noiseState >> 8) / (1 << 23) - 1.0;
        const double noise = white * std::exp(-t / 0.0015);
        // A 1 ms attack and a 5 ms release keep both ends at zero.
        const double attack = std::min(1.0, t / 0.001);
        const double release = std::min(1.0, (count - 1 - i) / (sampleRate * 0.005));
        const double value = std::clamp((0.5 * tone + 0.2 * noise) * attack * release, -1.0, 1.0);
        samples[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(std::lround(value * 32767));
    }
    return samples;
}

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
