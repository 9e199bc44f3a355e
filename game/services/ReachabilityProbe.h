// One non-blocking reachability test: a TCP connection attempt to a numeric address, polled without
// waiting, given up after a timeout. Sockets stay inside the source file.
#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace Orvel::Ambit {

class ReachabilityProbe {
public:
    ReachabilityProbe() = default;
    ~ReachabilityProbe();
    ReachabilityProbe(const ReachabilityProbe&) = delete;
    ReachabilityProbe& operator=(const ReachabilityProbe&) = delete;

    // Starts a test; `host` is a numeric IPv4 or IPv6 address (names are refused: resolving one
    // could block the frame). A test that fails at once has its result ready at once.
    void Start(const std::string& host, int port, float timeoutSeconds);
    bool Running() const { return _fd >= 0; }
    // Checks the attempt without waiting: true (connected), false (refused, unreachable, timed
    // out) or nothing yet. The result stays readable until the next Start.
    std::optional<bool> Poll();

private:
    void Close();

    int _fd = -1;
    std::optional<bool> _result;
    std::chrono::steady_clock::time_point _deadline;
};

} // namespace Orvel::Ambit
