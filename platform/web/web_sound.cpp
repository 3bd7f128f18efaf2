#include "platform/web/web_sound.h"

#include <cstdint>
#include <vector>

#include "platform/runtime/click_sound.h"

// platform/web/web_sound.js carries these out.
extern "C" {
int escape_sound_add(const std::int16_t* samples, int count, int sampleRate);
void escape_sound_play(int sound);
void escape_sound_stop_all();
void escape_sound_release();
}

namespace platform {

WebSound::WebSound() {
    // The page copies the samples; the vector can go once they are handed over.
    const std::vector<std::int16_t> click = synthesiseClick(kSampleRate);
    buttonSound_ = escape_sound_add(click.data(), static_cast<int>(click.size()), kSampleRate);
}

WebSound::~WebSound() { escape_sound_release(); }

void WebSound::play(const std::string& name) {
    if (name == kButtonSound && buttonSound_ >= 0) escape_sound_play(buttonSound_);
}

void WebSound::stopAll() { escape_sound_stop_all(); }

}  // namespace platform
