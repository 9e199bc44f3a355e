/*
 * Answers whether the device is online through a replaceable reader function, falling back to the
 * system's own state when none is set. On Linux that state is found in two steps: the names of the
 * live links are collected first, then the kernel's IPv4 and IPv6 route tables are searched for a
 * default route through one of them. The reader is a plain global without a lock.
 */
#include "engine/platform/NetworkState.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#if defined(__ANDROID__)
#error "the network state has no reader for Android yet: answer it from the connectivity service"
#elif defined(__APPLE__)
#error "the network state has no reader for Apple systems yet: answer it from the network path monitor"
#elif defined(__EMSCRIPTEN__)
#include "engine/platform/Browser.h"
#elif defined(__linux__)
#include <ifaddrs.h>
#include <net/if.h>
#else
#error "the network state has no reader for this system"
#endif

namespace es::NetworkState {
namespace {

constexpr unsigned long ROUTE_UP = 0x0001;     // RTF_UP
constexpr unsigned long ROUTE_REJECT = 0x0200; // RTF_REJECT

bool FixedOnline() {
    return true;
}
bool FixedOffline() {
    return false;
}

// Null stands for ReadSystem, so no setup is needed before the first IsOnline.
Reader current = nullptr;

bool Listed(const std::vector<std::string>& links, const std::string& name) {
    return std::find(links.begin(), links.end(), name) != links.end();
}

bool AllZero(const std::string& hex) {
    // An empty field is not zero; without the first test it would pass for a default route.
    return !hex.empty() && hex.find_first_not_of('0') == std::string::npos;
}

bool HexFlags(const std::string& text, unsigned long& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtoul(text.c_str(), &end, 16);
    // The whole text must be hexadecimal: 0003 gives 3, while 0003x is refused.
    return *end == '\0';
}

// Iface Destination Gateway Flags RefCnt Use Metric Mask ... after one header line.
bool HasIpv4Default(std::string_view table, const std::vector<std::string>& links) {
    std::istringstream in{std::string(table)};
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string iface, destination, gateway, flags, refCnt, use, metric, mask;
        if (!(fields >> iface >> destination >> gateway >> flags >> refCnt >> use >> metric >> mask))
            continue;
        unsigned long f = 0;
        // Both fields must be zero. A route to the lower half of the address space also has
        // destination 00000000, but its mask is 00000080, so it is not a default route. Flags 0003
        // contain the up bit and pass.
        if (AllZero(destination) && AllZero(mask) && HexFlags(flags, f) && (f & ROUTE_UP) &&
            Listed(links, iface))
            return true;
    }
    return false;
}

// Destination PrefixLength Source SourcePrefixLength NextHop Metric RefCnt Use Flags Iface, no header.
bool HasIpv6Default(std::string_view table, const std::vector<std::string>& links) {
    std::istringstream in{std::string(table)};
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string destination, length, source, sourceLength, nextHop, metric, refCnt, use, flags, iface;
        if (!(fields >> destination >> length >> source >> sourceLength >> nextHop >> metric >> refCnt >>
              use >> flags >> iface))
            continue;
        unsigned long f = 0;
        // A prefix length of 00 marks the default route here, in place of a mask. Flags 00000201
        // are up but also reject, so that line is passed over and the search goes on.
        if (AllZero(destination) && AllZero(length) && HexFlags(flags, f) && (f & ROUTE_UP) &&
            !(f & ROUTE_REJECT) && Listed(links, iface))
            return true;
    }
    return false;
}

#ifndef __EMSCRIPTEN__
// A file that cannot be opened yields empty text, which the parsers read as a table without
// routes. A kernel without IPv6 is thus judged by its IPv4 table alone.
std::string ReadText(const char* path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Names of the links that are up and running (carrier present), loopback excluded.
std::vector<std::string> LiveLinks() {
    std::vector<std::string> links;
    ifaddrs* all = nullptr;
    if (::getifaddrs(&all) != 0) return links;
    for (ifaddrs* a = all; a; a = a->ifa_next) {
        unsigned flags = a->ifa_flags;
        // getifaddrs returns an entry per address, so a link with both an IPv4 and an IPv6 address
        // appears more than once; Listed keeps its name single.
        if ((flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK) && a->ifa_name &&
            !Listed(links, a->ifa_name))
            links.emplace_back(a->ifa_name);
    }
    ::freeifaddrs(all);
    return links;
}

#endif

} // namespace

bool HasDefaultRoute(std::string_view ipv4Routes, std::string_view ipv6Routes,
                     const std::vector<std::string>& links) {
    return HasIpv4Default(ipv4Routes, links) || HasIpv6Default(ipv6Routes, links);
}

bool ReadSystem() {
#ifdef __EMSCRIPTEN__
    return Browser::Online();
#else
    std::vector<std::string> links = LiveLinks();
    // Without a live link no route could match, so the tables are not read. A failed getifaddrs
    // also ends here, as offline.
    if (links.empty()) return false;
    return HasDefaultRoute(ReadText("/proc/net/route"), ReadText("/proc/net/ipv6_route"), links);
#endif
}

void SetReader(Reader reader) {
    current = reader;
}

void UseFixed(bool online) {
    current = online ? FixedOnline : FixedOffline;
}

bool IsOnline() {
    return current ? current() : ReadSystem();
}

} // namespace es::NetworkState
