#pragma once
// The network as a browser knows it. A page sees no interfaces, only whether the browser
// thinks it is online (navigator.onLine) and when that changes (its online and offline
// events). So the list has one entry, "browser", active while the browser is online: the
// game's test "some interface is active" is then exactly the browser's own answer.
#include <vector>

#include "platform/runtime/services.h"

namespace platform {

class WebNetwork : public NetworkService {
public:
    // Starts from navigator.onLine.
    WebNetwork();

    bool supported() const override { return true; }
    std::vector<NetworkInterfaceInfo> interfaces() const override;
    // Delivers a change the page's events reported since the last poll.
    void poll() override;

    // From the page's online and offline events; heard at the next poll, inside the loop.
    void reportOnline(bool online) { reported_ = online; }

private:
    bool online_;
    bool reported_;
};

}  // namespace platform
