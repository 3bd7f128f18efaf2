/*
 * Passes an address to SDL only once isOpenableUrl accepts it; a refusal or an SDL failure leaves
 * at most a debug-log line, and the caller gets no result.
 */
#include "platform/sdl_browser.h"

#include <SDL.h>

#include <algorithm>
#include <array>

namespace platform {
namespace {

// `prefix` must be lower case, since only `text` is folded, and only A to Z.
bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    return std::equal(prefix.begin(), prefix.end(), text.begin(), [](char p, char t) {
        const char lower = (t >= 'A' && t <= 'Z') ? static_cast<char>(t - 'A' + 'a') : t;
        return lower == p;
    });
}

}  // namespace

bool isOpenableUrl(std::string_view url) {
    constexpr std::array<std::string_view, 2> kSchemes{"http://", "https://"};
    const auto scheme = std::find_if(kSchemes.begin(), kSchemes.end(),
                                     [&](std::string_view s) { return startsWithIgnoringCase(url, s); });
    if (scheme == kSchemes.end() || url.size() == scheme->size()) return false;
    return std::none_of(url.begin(), url.end(), [](char c) {
        // Where char is signed, UTF-8 bytes from 0x80 up would be negative and count as control
        // characters.
        const auto byte = static_cast<unsigned char>(c);
        return byte <= 0x20 || byte == 0x7f;
    });
}

void SdlBrowser::open(const std::string& url) {
    if (!isOpenableUrl(url)) {
        if (log_) log_->write("open url failed: not an http(s) address");
        return;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        if (log_) log_->write(std::string("open url failed: ") + SDL_GetError());
    }
}

}  // namespace platform
