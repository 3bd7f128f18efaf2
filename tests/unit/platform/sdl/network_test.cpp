/*
 * Checks two network sources: one that watches the system's interfaces and one switched by hand.
 * The first is compared with what getifaddrs reports, then driven through an injected reader that
 * counts its calls, so a test can tell a reread of the list from a change notification. Polling
 * tests pass explicit times to pollAt, so nothing sleeps. Each test registers its onChange
 * callback before the polls or switches whose notifications it counts.
 */
#include <ifaddrs.h>
#include <net/if.h>

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "platform/headless/fixed_network.h"
#include "platform/sdl/linux_network.h"

namespace platform {
namespace {

using namespace std::chrono_literals;

// Makes comparisons independent of list order. A repeated name overwrites the earlier entry, so
// duplicates vanish here and callers must check the list's size separately.
std::map<std::string, bool> interfacesByName(const std::vector<NetworkInterfaceInfo>& list) {
    std::map<std::string, bool> result;
    for (const NetworkInterfaceInfo& info : list) result[info.name] = info.active;
    return result;
}

TEST(LinuxNetworkTest, ListsEachSystemInterfaceOnceWithLoopbackNeverActive) {
    // What getifaddrs itself reports, one row per address family.
    std::map<std::string, bool> expected;
    std::map<std::string, bool> loopback;
    ifaddrs* list = nullptr;
    // Stops the test on failure, since the rows below would then mean nothing.
    ASSERT_EQ(getifaddrs(&list), 0);
    for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        const unsigned flags = entry->ifa_flags;
        // An interface with, say, a packet, an IPv4 and an IPv6 row comes up three times, so the
        // rows are merged with |=. Indexing also creates a false entry for an interface that is
        // down, which the size comparison below relies on.
        expected[entry->ifa_name] |= (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
        loopback[entry->ifa_name] |= (flags & IFF_LOOPBACK) != 0;
    }
    // The maps hold their names as std::string copies, so they outlive the list.
    freeifaddrs(list);

    LinuxNetwork network;
    EXPECT_TRUE(network.supported());
    const std::vector<NetworkInterfaceInfo> listed = network.interfaces();
    EXPECT_EQ(listed.size(), expected.size()) << "an interface is listed once per name";
    EXPECT_EQ(interfacesByName(listed), expected);
    for (const NetworkInterfaceInfo& info : listed) {
        if (loopback[info.name]) {
            EXPECT_FALSE(info.active) << info.name;
        }
    }
}

TEST(LinuxNetworkTest, NetlinkWatchDoesNotRereadTheListWithoutMessages) {
    int reads = 0;
    LinuxNetwork network(LinuxNetwork::Watch::Netlink, [&] {
        ++reads;
        return std::vector<NetworkInterfaceInfo>{{"eth0", true}};
    });
    if (!network.watchingNetlink()) GTEST_SKIP() << "no netlink socket here";
    int changes = 0;
    network.onChange([&] { ++changes; });
    // The baseline is taken after construction and registration, so the test does not depend on
    // how many reads those make.
    const int readsAfterStart = reads;
    for (int frame = 0; frame < 100; ++frame) network.poll();
    EXPECT_EQ(reads, readsAfterStart);
    EXPECT_EQ(changes, 0);
}

// The watcher without netlink, over an interface list the test controls and a clock it
// advances by hand.
class PollingNetworkTest : public ::testing::Test {
protected:
    void SetUp() override { network.onChange([this] { ++changes; }); }

    // The list and the read counter are declared before the network because members are
    // initialised in that order and the reader uses both. The change counter may follow, since its
    // callback is registered only in SetUp.
    std::vector<NetworkInterfaceInfo> system{{"lo", false}, {"wlan0", true}};
    int reads = 0;
    LinuxNetwork network{LinuxNetwork::Watch::Polling, [this] {
                             ++reads;
                             return system;
                         }};
    int changes = 0;
    const LinuxNetwork::Clock::time_point start{};
};

TEST_F(PollingNetworkTest, RereadsAtMostEveryTwoSeconds) {
    EXPECT_FALSE(network.watchingNetlink());
    network.pollAt(start);
    const int readsAtStart = reads;

    system = {{"lo", false}, {"wlan0", false}};
    network.pollAt(start + 1s);
    network.pollAt(start + 1999ms);
    EXPECT_EQ(reads, readsAtStart);
    EXPECT_EQ(changes, 0) << "the change is not seen before the next read";

    // The bound is inclusive: 1999 ms after the first poll is too early, exactly 2 s is enough.
    network.pollAt(start + 2s);
    EXPECT_EQ(reads, readsAtStart + 1);
    EXPECT_EQ(changes, 1);

    network.pollAt(start + 3s);
    network.pollAt(start + 3999ms);
    EXPECT_EQ(reads, readsAtStart + 1) << "the interval runs from the last read";
    network.pollAt(start + 4s);
    EXPECT_EQ(reads, readsAtStart + 2);
}

TEST_F(PollingNetworkTest, NotifiesOnlyWhenTheActiveSetChanges) {
    struct Step {
        const char* what;
        std::vector<NetworkInterfaceInfo> list;
        int changesSoFar;
    };
    // Counts are cumulative, and each list is compared with the step before it. The active set
    // goes from wlan0 to wlan0 and eth0 (1), to eth0 alone (2), then to nothing (3).
    const Step steps[] = {
        {"nothing changed", {{"lo", false}, {"wlan0", true}}, 0},
        {"an inactive interface appeared", {{"lo", false}, {"wlan0", true}, {"eth0", false}}, 0},
        {"same interfaces in another order", {{"eth0", false}, {"wlan0", true}, {"lo", false}}, 0},
        {"a second connection came up", {{"lo", false}, {"wlan0", true}, {"eth0", true}}, 1},
        {"the first connection went down", {{"lo", false}, {"wlan0", false}, {"eth0", true}}, 2},
        {"a down interface vanished", {{"lo", false}, {"eth0", true}}, 2},
        {"everything went down", {{"lo", false}, {"eth0", false}}, 3},
        {"still down", {{"lo", false}}, 3},
    };
    auto now = start;
    for (const Step& step : steps) {
        system = step.list;
        network.pollAt(now);
        // Advancing by a full interval makes every step's list get read; a shorter advance would
        // leave some steps unseen.
        now += LinuxNetwork::kPollInterval;
        EXPECT_EQ(changes, step.changesSoFar) << step.what;
    }
}

TEST(FixedNetworkTest, UpAndDownSwitchEth0AndNotifyEveryTime) {
    FixedNetwork network;
    int changes = 0;
    network.onChange([&] { ++changes; });
    EXPECT_TRUE(network.supported());
    EXPECT_TRUE(network.up());
    const std::map<std::string, bool> up{{"eth0", true}, {"lo", false}};
    const std::map<std::string, bool> down{{"eth0", false}, {"lo", false}};
    EXPECT_EQ(interfacesByName(network.interfaces()), up);

    network.setUp(false);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(interfacesByName(network.interfaces()), down);

    // Unlike the polling watcher, this one notifies even when the state stays the same.
    network.setUp(false);
    EXPECT_EQ(changes, 2) << "every setUp is a change notification";

    network.setUp(true);
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(interfacesByName(network.interfaces()), up);
}

TEST(FixedNetworkTest, CanStartDown) {
    const FixedNetwork network(false);
    EXPECT_FALSE(network.up());
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ(interfacesByName(network.interfaces()), (std::map<std::string, bool>{{"eth0", false}, {"lo", false}}));
}

}  // namespace
}  // namespace platform
