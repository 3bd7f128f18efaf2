#include "platform/fixed_network.h"

namespace platform {

std::vector<NetworkInterfaceInfo> FixedNetwork::interfaces() const {
    // A loopback is up and running on every machine but is no connection.
    return {{"lo", false}, {"eth0", up_}};
}

void FixedNetwork::setUp(bool up) {
    if (up == up_) return;
    up_ = up;
    notifyChanged();
}

}  // namespace platform
