#include "platform/runtime/click_sound.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {
namespace {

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

}  // namespace platform
