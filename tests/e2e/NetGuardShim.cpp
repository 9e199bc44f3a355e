// Preloaded into the game by the network guard test: every connect, sendto, sendmsg and sendmmsg
// whose destination could leave the machine is refused (ENETUNREACH) before it reaches the kernel,
// and written as one line to the file named by ES_NET_GUARD_LOG. Local sockets, kernel netlink
// sockets, calls without a destination (connected sockets, checked at connect) and the loopback
// addresses pass. A "loaded" line at start shows that the guard was in place.
#include <arpa/inet.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void Record(const char* line) {
    const char* path = getenv("ES_NET_GUARD_LOG");
    if (!path || !*path) return;
    int fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return;
    ssize_t written = write(fd, line, strlen(line));
    (void)written;
    close(fd);
}

__attribute__((constructor)) void Loaded() {
    char line[64];
    snprintf(line, sizeof line, "loaded %d\n", (int)getpid());
    Record(line);
}

// True when the destination stays on this machine (or there is none).
bool StaysLocal(const struct sockaddr* a, socklen_t length) {
    if (!a || length == 0) return true;
    if (length < sizeof(sa_family_t)) return false;
    switch (a->sa_family) {
    case AF_UNSPEC: // dissolves a datagram socket's association
    case AF_UNIX:
    case AF_NETLINK:
        return true;
    case AF_INET: {
        if (length < sizeof(struct sockaddr_in)) return false;
        const struct sockaddr_in* v4 = (const struct sockaddr_in*)a;
        return (ntohl(v4->sin_addr.s_addr) >> 24) == 127;
    }
    case AF_INET6: {
        if (length < sizeof(struct sockaddr_in6)) return false;
        const struct in6_addr* v6 = &((const struct sockaddr_in6*)a)->sin6_addr;
        if (IN6_IS_ADDR_LOOPBACK(v6)) return true;
        return IN6_IS_ADDR_V4MAPPED(v6) && v6->s6_addr[12] == 127;
    }
    default:
        return false;
    }
}

int Refuse(const char* call, const struct sockaddr* a, socklen_t length) {
    char address[INET6_ADDRSTRLEN] = "?";
    unsigned port = 0;
    int family = length >= sizeof(sa_family_t) ? a->sa_family : -1;
    if (family == AF_INET && length >= sizeof(struct sockaddr_in)) {
        const struct sockaddr_in* v4 = (const struct sockaddr_in*)a;
        inet_ntop(AF_INET, &v4->sin_addr, address, sizeof address);
        port = ntohs(v4->sin_port);
    } else if (family == AF_INET6 && length >= sizeof(struct sockaddr_in6)) {
        const struct sockaddr_in6* v6 = (const struct sockaddr_in6*)a;
        inet_ntop(AF_INET6, &v6->sin6_addr, address, sizeof address);
        port = ntohs(v6->sin6_port);
    }
    char line[160];
    snprintf(line, sizeof line, "refused %s family %d %s port %u\n", call, family, address, port);
    Record(line);
    errno = ENETUNREACH;
    return -1;
}

} // namespace

extern "C" {

int connect(int fd, const struct sockaddr* a, socklen_t length) {
    if (!StaysLocal(a, length)) return Refuse("connect", a, length);
    static int (*next)(int, const struct sockaddr*, socklen_t);
    if (!next) next = (int (*)(int, const struct sockaddr*, socklen_t))dlsym(RTLD_NEXT, "connect");
    return next(fd, a, length);
}

ssize_t sendto(int fd, const void* data, size_t size, int flags, const struct sockaddr* a, socklen_t length) {
    if (!StaysLocal(a, length)) return Refuse("sendto", a, length);
    static ssize_t (*next)(int, const void*, size_t, int, const struct sockaddr*, socklen_t);
    if (!next)
        next = (ssize_t(*)(int, const void*, size_t, int, const struct sockaddr*, socklen_t))dlsym(RTLD_NEXT,
                                                                                                   "sendto");
    return next(fd, data, size, flags, a, length);
}

ssize_t sendmsg(int fd, const struct msghdr* message, int flags) {
    if (message && !StaysLocal((const struct sockaddr*)message->msg_name, message->msg_namelen))
        return Refuse("sendmsg", (const struct sockaddr*)message->msg_name, message->msg_namelen);
    static ssize_t (*next)(int, const struct msghdr*, int);
    if (!next) next = (ssize_t(*)(int, const struct msghdr*, int))dlsym(RTLD_NEXT, "sendmsg");
    return next(fd, message, flags);
}

int sendmmsg(int fd, struct mmsghdr* messages, unsigned int count, int flags) {
    for (unsigned int i = 0; messages && i < count; ++i) {
        const struct msghdr* m = &messages[i].msg_hdr;
        if (!StaysLocal((const struct sockaddr*)m->msg_name, m->msg_namelen))
            return Refuse("sendmmsg", (const struct sockaddr*)m->msg_name, m->msg_namelen);
    }
    static int (*next)(int, struct mmsghdr*, unsigned int, int);
    if (!next) next = (int (*)(int, struct mmsghdr*, unsigned int, int))dlsym(RTLD_NEXT, "sendmmsg");
    return next(fd, messages, count, flags);
}

} // extern "C"
