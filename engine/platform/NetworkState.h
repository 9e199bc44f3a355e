// Whether the device has a network, read from the operating system's own state: nothing is sent.
//
// The game asks IsOnline(); where the answer comes from is set once by the program: the system's
// state in a windowed run, a fixed answer in headless runs and tests (a seeded run is then the same
// on every machine), or any reader a test installs. IsOnline() calls the reader each time, so
// callers that ask every frame keep the answer and ask again only every few seconds.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace es::NetworkState {

// Reads the system's state now. On Linux: true when a link that is up and running, not the
// loopback, carries a default route (IPv4 or IPv6). Costs a few small kernel reads, no traffic.
// In a browser: the browser's own online flag (navigator.onLine).
bool ReadSystem();

using Reader = bool (*)();
// The reader IsOnline() asks; nullptr restores ReadSystem (the default).
void SetReader(Reader reader);
// A fixed answer: IsOnline() then makes no system call at all.
void UseFixed(bool online);
bool IsOnline();

// The Linux reader's route-table test, over the text of /proc/net/route and /proc/net/ipv6_route:
// true when a default route that is up (and, for IPv6, not a reject route) leaves through one of
// `links` (interface names).
bool HasDefaultRoute(std::string_view ipv4Routes, std::string_view ipv6Routes,
                     const std::vector<std::string>& links);

} // namespace es::NetworkState
