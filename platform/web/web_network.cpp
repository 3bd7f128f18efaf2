/*
 * Keeps the last reported online state apart from the delivered one, which poll() updates.
 */
#include "platform/web/web_network.h"

#include <emscripten.h>

namespace platform {
namespace {

EM_JS(int, browserOnline, (), { return navigator.onLine ? 1 : 0; });

}  // namespace

WebNetwork::WebNetwork() : online_(browserOnline() != 0), reported_(online_) {}

std::vector<NetworkInterfaceInfo> WebNetwork::interfaces() const { return {{"browser", online_}}; }

void WebNetwork::poll() {
    // An offline and online pair between two polls cancels out unnoticed.
    if (reported_ == online_) return;
    online_ = reported_;
    notifyChanged();
}

}  // namespace platform
