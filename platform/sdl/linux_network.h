#pragma once
// The machine's real network interfaces. Changes are watched through a netlink socket
// where the kernel offers one, otherwise by re-reading the list every two seconds.
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/services.h"

namespace platform {

// One entry per interface name from getifaddrs, its address families merged; active
// means up, running and not a loopback.
std::vector<NetworkInterfaceInfo> readSystemInterfaces();

class LinuxNetwork : public NetworkService {
public:
    using Clock = std::chrono::steady_clock;
    using InterfaceSource = std::function<std::vector<NetworkInterfaceInfo>()>;
    enum class Watch { Netlink, Polling };
    static constexpr Clock::duration kPollInterval = std::chrono::seconds(2);

    // Netlink falls back to Polling when the socket cannot be opened. The source is
    // replaceable so that tests can change the list under the watcher.
    explicit LinuxNetwork(Watch watch = Watch::Netlink, InterfaceSource source = readSystemInterfaces);
    ~LinuxNetwork() override;
    LinuxNetwork(const LinuxNetwork&) = delete;
    LinuxNetwork& operator=(const LinuxNetwork&) = delete;

    bool supported() const override { return true; }
    std::vector<NetworkInterfaceInfo> interfaces() const override { return source_(); }
    void poll() override { pollAt(Clock::now()); }
    // poll() with the time given; the time matters only while polling.
    void pollAt(Clock::time_point now);

    bool watchingNetlink() const { return netlinkSocket_ >= 0; }

private:
    bool drainNetlink();
    void closeNetlink();
    void compareActiveSet();

    InterfaceSource source_;
    int netlinkSocket_ = -1;
    std::vector<std::string> activeNames_;  // sorted
    std::optional<Clock::time_point> lastRead_;
};

}  // namespace platform
