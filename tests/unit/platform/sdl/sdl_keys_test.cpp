/*
 * Runs mapKey over a table of SDL keycodes, each with and without Ctrl as the row says, and
 * compares the game key that comes back.
 */
#include "platform/sdl/sdl_keys.h"

#include <SDL_keycode.h>
#include <gtest/gtest.h>

namespace platform {
namespace {

struct KeyCase {
    const char* what;
    int keycode;
    bool ctrl;
    Key expected;
};

TEST(MapKeyTest, MapsHostKeysToGameKeys) {
    // Ctrl matters for F alone here: Ctrl+F is Search and plain F is Other, while Escape and F10
    // give the same key either way. Ctrl+G guards against treating Ctrl with any letter as Search.
    const KeyCase cases[] = {
        {"Escape", SDLK_ESCAPE, false, Key::Back},
        {"Ctrl+Escape", SDLK_ESCAPE, true, Key::Back},
        {"AC Back", SDLK_AC_BACK, false, Key::Back},
        {"Menu", SDLK_MENU, false, Key::Menu},
        {"Application", SDLK_APPLICATION, false, Key::Menu},
        {"F10", SDLK_F10, false, Key::Menu},
        {"Ctrl+F10", SDLK_F10, true, Key::Menu},
        {"AC Search", SDLK_AC_SEARCH, false, Key::Search},
        {"Ctrl+F", SDLK_f, true, Key::Search},
        {"plain F", SDLK_f, false, Key::Other},
        {"Ctrl+G", SDLK_g, true, Key::Other},
        {"F1", SDLK_F1, false, Key::Other},
        {"Backspace", SDLK_BACKSPACE, false, Key::Other},
        {"Return", SDLK_RETURN, false, Key::Other},
        {"unknown", SDLK_UNKNOWN, false, Key::Other},
    };
    for (const KeyCase& c : cases) {
        EXPECT_EQ(mapKey(c.keycode, c.ctrl), c.expected) << c.what;
    }
}

}  // namespace
}  // namespace platform
