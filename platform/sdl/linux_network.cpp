/*
 * Lists network interfaces and reports when the set of active names changes. Each poll either
 * drains the netlink socket and compares if something arrived, or compares on a timer when there
 * is no socket. Both paths end in compareActiveSet, which re-reads the source and notifies only on
 * a difference from the stored names.
 */
#include "platform/sdl/linux_network.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#ifdef __linux__
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#endif

namespace platform {
namespace {

std::vector<std::string> activeNamesOf(const std::vector<NetworkInterfaceInfo>& interfaces) {
    std::vector<std::string> names;
    for (const NetworkInterfaceInfo& info : interfaces) {
        if (info.active) names.push_back(info.name);
    }
    // Sorted and without repeats, two lists compare equal whatever order the source gave.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

int openNetlinkSocket() {
#ifdef __linux__
    const int fd = socket(AF_NETLINK, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (fd < 0) return -1;
    sockaddr_nl address{};
    address.nl_family = AF_NETLINK;
    // Link changes and IPv4 or IPv6 address changes wake the watcher.
    address.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR;
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
#else
    return -1;
#endif
}

}  // namespace

std::vector<NetworkInterfaceInfo> readSystemInterfaces() {
    std::vector<NetworkInterfaceInfo> result;
    ifaddrs* list = nullptr;
    // A failed read gives an empty list, the same as having no interfaces.
    if (getifaddrs(&list) != 0) return result;
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        if (entry->ifa_name == nullptr) continue;
        const unsigned flags = entry->ifa_flags;
        const bool active = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
        // getifaddrs lists an interface once per address family; keep the first place.
        auto known = std::find_if(result.begin(), result.end(),
                                  [&](const NetworkInterfaceInfo& info) { return info.name == entry->ifa_name; });
        if (known == result.end()) {
            result.push_back({entry->ifa_name, active});
        } else {
            // One active entry is enough to make the whole interface active.
            known->active = known->active || active;
        }
    }
    freeifaddrs(list);
    return result;
}

LinuxNetwork::LinuxNetwork(Watch watch, InterfaceSource source) : source_(std::move(source)) {
    // The socket opens before the first read, so a change in between leaves a message waiting
    // instead of being missed.
    if (watch == Watch::Netlink) netlinkSocket_ = openNetlinkSocket();
    activeNames_ = activeNamesOf(source_());
}

LinuxNetwork::~LinuxNetwork() { closeNetlink(); }

void LinuxNetwork::pollAt(Clock::time_point now) {
    if (watchingNetlink()) {
        const bool arrived = drainNetlink();
        if (watchingNetlink()) {
            // Every netlink message only says "look again"; the active set decides.
            if (arrived) compareActiveSet();
            return;
        }
        // The socket failed for good while draining: poll from here on, starting now.
    }
    // lastRead_ is empty until the first timed poll, which therefore reads at once. After a read
    // at 0 s, a poll at 1.9 s is skipped and one at 2 s reads again.
    if (lastRead_ && now - *lastRead_ < kPollInterval) return;
    lastRead_ = now;
    compareActiveSet();
}

// Reads until the queue is empty and tells whether anything came. The contents are ignored, so a
// message cut off by the buffer does no harm.
bool LinuxNetwork::drainNetlink() {
    bool arrived = false;
    alignas(4) char buffer[8192];
    for (;;) {
        const ssize_t received = recv(netlinkSocket_, buffer, sizeof buffer, MSG_DONTWAIT);
        if (received >= 0) {
            arrived = true;
            continue;
        }
        if (received < 0 && errno == EINTR) continue;
        // The kernel dropped messages because we fell behind: something changed.
        if (received < 0 && errno == ENOBUFS) {
            arrived = true;
            continue;
        }
        if (received < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return arrived;
        // Any other error ends netlink watching for the life of the object, as only the
        // constructor opens the socket.
        closeNetlink();
        return arrived;
    }
}

void LinuxNetwork::closeNetlink() {
    if (netlinkSocket_ >= 0) close(netlinkSocket_);
    // The -1 makes watchingNetlink false and a second call harmless.
    netlinkSocket_ = -1;
}

void LinuxNetwork::compareActiveSet() {
    std::vector<std::string> names = activeNamesOf(source_());
    if (names == activeNames_) return;
    // Stored before notifying, so a poll made from within the notification compares against the
    // new set.
    activeNames_ = std::move(names);
    notifyChanged();
}

}  // namespace platform
