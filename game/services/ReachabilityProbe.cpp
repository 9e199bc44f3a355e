/*
 * Tests whether a TCP connection can be opened without holding up the caller. Start either settles
 * the result at once or leaves a connecting socket in _fd with a deadline; Poll then looks at that
 * socket on each call until it connects, fails or runs out of time. A non-negative _fd means a
 * test is running, and each way of ending it closes the socket.
 */
#include "game/services/ReachabilityProbe.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace Orvel::Ambit {

ReachabilityProbe::~ReachabilityProbe() { Close(); }

void ReachabilityProbe::Close() {
    if (_fd >= 0) ::close(_fd);
    _fd = -1;
}

void ReachabilityProbe::Start(const std::string& host, int port, float timeoutSeconds) {
    // Abandons a test still running, so its socket does not leak and its outcome cannot pass for
    // the new one.
    Close();
    _result.reset();
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    std::string service = std::to_string(port);
    if (port <= 0 || port > 65535 || ::getaddrinfo(host.c_str(), service.c_str(), &hints, &found) != 0 || !found) {
        _result = false;
        return;
    }
    int fd = ::socket(found->ai_family, found->ai_socktype, found->ai_protocol);
    if (fd < 0) {
        ::freeaddrinfo(found);
        _result = false;
        return;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL, 0) | O_NONBLOCK);
    int rc = ::connect(fd, found->ai_addr, found->ai_addrlen);
    ::freeaddrinfo(found);
    if (rc == 0) {
        ::close(fd);
        _result = true;
        return;
    }
    // EINPROGRESS is the normal answer of a non-blocking connect; any other error is final.
    if (errno != EINPROGRESS) {
        ::close(fd);
        _result = false;
        return;
    }
    _fd = fd;
    // A timeout of 0 or less puts the deadline at now: the first Poll still accepts a finished
    // attempt, otherwise it gives up.
    auto timeout = std::chrono::duration<float>(timeoutSeconds > 0 ? timeoutSeconds : 0.0f);
    _deadline = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(timeout);
}

std::optional<bool> ReachabilityProbe::Poll() {
    if (_fd < 0) return _result;
    pollfd p{_fd, POLLOUT, 0};
    int rc = ::poll(&p, 1, 0);
    // Readiness only says that the attempt has ended; SO_ERROR tells whether it succeeded.
    if (rc > 0) {
        int error = 0;
        socklen_t len = sizeof error;
        ::getsockopt(_fd, SOL_SOCKET, SO_ERROR, &error, &len);
        _result = error == 0 && (p.revents & (POLLERR | POLLHUP)) == 0;
        Close();
    } else if (rc < 0 || std::chrono::steady_clock::now() >= _deadline) {
        _result = false;
        Close();
    }
    return _result;
}

} // namespace Orvel::Ambit
