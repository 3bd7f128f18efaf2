#include "platform/web_browser.h"

#include <emscripten.h>

namespace platform {
namespace {

// Only web addresses: the game's are build settings, and nothing else may reach window.open.
EM_JS(void, openInNewTab, (const char* url), {
    var address = UTF8ToString(url);
    var lower = address.toLowerCase();
    if (lower.indexOf("https:") !== 0 && lower.indexOf("http:") !== 0) return;
    window.open(address, "_blank", "noopener");
});

}  // namespace

void WebBrowser::open(const std::string& url) {
    last_ = url;
    openInNewTab(url.c_str());
}

}  // namespace platform
