/*
 * Checks how the online state is derived from Linux route tables and how its reader can be
 * swapped. The table test passes made-up IPv4 and IPv6 route text and a list of live links
 * straight to HasDefaultRoute, so it needs no network. The other tests go through the process-wide
 * reader or read the real system, and the one that replaces the reader has to put it back.
 */
#include "engine/platform/NetworkState.h"

#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

namespace {

using es::NetworkState::HasDefaultRoute;

// Columns are split by tabs and addresses are hex with the lowest byte first, as the kernel prints
// them on little-endian machines. A default route has an all-zero destination and mask.
constexpr const char* IPV4_HEADER =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
// A default route over eth0 (gateway 192.0.2.1) and its subnet route.
constexpr const char* IPV4_DEFAULT = "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n"
                                     "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n";
constexpr const char* IPV4_SUBNET_ONLY = "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n";
// Flags 0002 mark a gateway but lack the lowest bit, which means the route is up; the usable
// default above has 0003, both bits.
constexpr const char* IPV4_DEFAULT_DOWN = "eth0\t00000000\t010200C0\t0002\t0\t0\t0\t00000000\t0\t0\t0\n";

// The kernel's reject route for unreachable IPv6 destinations, on lo: present on every machine.
constexpr const char* IPV6_REJECT =
    "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
    "00000000000000000000000000000000 ffffffff 00000001 00000000 00200200       lo\n";
// The second column is the prefix length in hex, and 00 with a zero destination makes this a
// default route. The flags come just before the interface name: 00000003 is up and gateway, while
// the reject route's 00200200 has the reject bit and not the up bit.
constexpr const char* IPV6_DEFAULT =
    "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
    "fd000000000000000000000000000001 00000400 00000002 00000000 00000003     wlan0\n";
// Up and on a live link, but its prefix length is hex 40, or 64 bits, so it covers one subnet and
// is no default.
constexpr const char* IPV6_LINK_LOCAL =
    "fe800000000000000000000000000000 40 00000000000000000000000000000000 00 "
    "00000000000000000000000000000000 00000100 00000002 00000000 00000001     wlan0\n";

TEST(NetworkStateTest, OnlineNeedsADefaultRouteOverALiveLink) {
    struct Case {
        const char* name;
        std::string ipv4;
        std::string ipv6;
        std::vector<std::string> links;
        bool online;
    };
    // A std::string lets the cases below join the literals with +, which two plain char pointers
    // can't do.
    std::string header = IPV4_HEADER;
    // Neighbouring cases differ in few inputs: the first two share both tables, and just the live
    // link changes the answer.
    const Case cases[] = {
        {"IPv4 default over a live link", header + IPV4_DEFAULT, IPV6_REJECT, {"eth0"}, true},
        {"IPv4 default over a link that is down", header + IPV4_DEFAULT, IPV6_REJECT, {"wlan0"}, false},
        {"only a subnet route", header + IPV4_SUBNET_ONLY, IPV6_REJECT, {"eth0"}, false},
        {"default route not up", header + IPV4_DEFAULT_DOWN, "", {"eth0"}, false},
        {"IPv6 default only",
         header,
         std::string(IPV6_LINK_LOCAL) + IPV6_DEFAULT + IPV6_REJECT,
         {"wlan0"},
         true},
        {"IPv6 reject route, even if lo were listed", header, IPV6_REJECT, {"lo"}, false},
        {"no live link at all", header + IPV4_DEFAULT, IPV6_DEFAULT, {}, false},
        {"unreadable tables", "", "", {"eth0"}, false},
        {"a default line with fields missing", header + "eth0\t00000000\t010200C0\n", "", {"eth0"}, false},
        {"header only, as in a fresh network namespace", header, "", {"eth0"}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HasDefaultRoute(c.ipv4, c.ipv6, c.links), c.online) << c.name;
}

int offlineReads = 0;
bool CountedOffline() {
    ++offlineReads;
    return false;
}

TEST(NetworkStateTest, TheReaderCanBeFixedOrReplacedAndRestored) {
    es::NetworkState::UseFixed(false);
    EXPECT_FALSE(es::NetworkState::IsOnline());
    es::NetworkState::UseFixed(true);
    EXPECT_TRUE(es::NetworkState::IsOnline());
    es::NetworkState::SetReader(CountedOffline);
    EXPECT_FALSE(es::NetworkState::IsOnline());
    EXPECT_FALSE(es::NetworkState::IsOnline());
    EXPECT_EQ(offlineReads, 2) << "every question goes to the reader; callers keep answers themselves";
    // The reader outlives this test, so the counting one must not stay installed for later tests.
    es::NetworkState::SetReader(nullptr);
    EXPECT_EQ(es::NetworkState::IsOnline(), es::NetworkState::ReadSystem()) << "back to the system's state";
}

// The answer depends on the machine, so the test asks for agreement between two reads and prints
// the result instead of expecting a value.
TEST(NetworkStateTest, TheSystemReaderAnswersOnThisMachine) {
    bool first = es::NetworkState::ReadSystem();
    EXPECT_EQ(es::NetworkState::ReadSystem(), first) << "two reads in a row agree";
    std::cout << "this machine is " << (first ? "online" : "offline") << " by its route table\n";
}

} // namespace
