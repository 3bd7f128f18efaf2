#include "platform/web/web_browser.h"

#include <emscripten.h>

namespace platform {
namespace {

// Only web addresses reach window.open. The game's are build settings, by default relative
// to the site (its walkthrough and privacy pages), so they are resolved against this page
// first; whatever an address resolves to that is not http(s) is dropped.
EM_JS(void, openInNewTab, (const char* url), {
    var address;
    try {
        address = new URL(UTF8ToString(url), document.baseURI);
    } catch (error) {
        return;
    }
    if (address.protocol !== "https:" && address.protocol !== "http:") return;
    window.open(address.href, "_blank", "noopener");
});

}  // namespace

void WebBrowser::open(const std::string& url) {
    last_ = url;
    openInNewTab(url.c_str());
}

}  // namespace platform
