#pragma once
// Sound in the browser build, through Web Audio (platform/web/web_sound.js). The click is the same
// synthesised one the window plays. Browsers keep audio off until the player touches the
// page, so the audio context is made (or resumed) on the first touch, pointer press or key;
// a sound asked for before that plays nothing.
#include <string>

#include "platform/runtime/services.h"

namespace platform {

class WebSound : public SoundService {
public:
    static constexpr int kSampleRate = 44100;

    WebSound();
    ~WebSound() override;
    WebSound(const WebSound&) = delete;
    WebSound& operator=(const WebSound&) = delete;

    // "Button" restarts the click if it is still playing; other names play nothing.
    void play(const std::string& name) override;
    void stopAll() override;

private:
    int buttonSound_ = -1;
};

}  // namespace platform
