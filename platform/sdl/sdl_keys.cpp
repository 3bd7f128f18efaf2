#include "platform/sdl/sdl_keys.h"

#include <SDL_keycode.h>

#include <array>

namespace platform {
namespace {

struct KeyBinding {
    int keycode;
    bool needsCtrl;
    Key key;
};

// A desktop has no hardware back, menu or search buttons: Escape, the menu keys and
// Ctrl+F stand in for them beside the media keys some keyboards have.
constexpr std::array kBindings{
    KeyBinding{SDLK_ESCAPE, false, Key::Back},
    KeyBinding{SDLK_AC_BACK, false, Key::Back},
    KeyBinding{SDLK_MENU, false, Key::Menu},
    KeyBinding{SDLK_APPLICATION, false, Key::Menu},
    KeyBinding{SDLK_F10, false, Key::Menu},
    KeyBinding{SDLK_AC_SEARCH, false, Key::Search},
    KeyBinding{SDLK_f, true, Key::Search},
};

}  // namespace

Key mapKey(int sdlKeycode, bool ctrlHeld) {
    for (const KeyBinding& binding : kBindings) {
        if (binding.keycode == sdlKeycode && (ctrlHeld || !binding.needsCtrl)) return binding.key;
    }
    return Key::Other;
}

}  // namespace platform
