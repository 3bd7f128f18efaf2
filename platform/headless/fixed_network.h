#pragma once
// A network that is what the scenario says it is: for the headless runner, where the
// machine's own interfaces must not leak into a repeatable run.
#include <vector>

#include "platform/runtime/services.h"

namespace platform {

class FixedNetwork : public NetworkService {
public:
    explicit FixedNetwork(bool up = true) : up_(up) {}

    bool supported() const override { return true; }
    // "lo" (never active) and "eth0", active while the network is up.
    std::vector<NetworkInterfaceInfo> interfaces() const override;

    // Sets the state and sends a network-change notification.
    void setUp(bool up);
    bool up() const { return up_; }

private:
    bool up_;
};

}  // namespace platform
