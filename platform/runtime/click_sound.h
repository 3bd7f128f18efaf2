#pragma once
// The game's one sound, the "Button" click, synthesised rather than shipped as a file so
// every host (SDL audio, Web Audio) plays the same samples.
#include <cstdint>
#include <vector>

namespace platform {

// The name the game plays the click under.
inline constexpr const char* kButtonSound = "Button";

// A short UI click: a falling tone with a brief noise transient, mono int16. Silent at
// both ends so starting or cutting it never pops.
std::vector<std::int16_t> synthesiseClick(int sampleRate);

}  // namespace platform
