#include "platform/headless/fixed_network.h"

namespace platform {

std::vector<NetworkInterfaceInfo> FixedNetwork::interfaces() const {
    // A loopback is up and running on every machine but is no connection.
    return {{"lo", false}, {"eth0", up_}};
}

void FixedNetwork::setUp(bool up) {
    // A script's "network up" is a change notification even when the state stays, as a
    // phone reports a new connection of the same kind.
    up_ = up;
    notifyChanged();
}

}  // namespace platform
