// The network guard: the real program runs its main scene headless, the bot playing one level, under a
// preloaded shim that refuses and records every connection or datagram that could leave the
// machine. The run must try none. A first test checks the shim itself on sockets that cannot send.
#include <arpa/inet.h>
#include <dlfcn.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

class NetworkGuardTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "es-net-guard-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        guardLog = dir / "guard.log";
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string GuardLog() const {
        std::ifstream in(guardLog);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path dir;
    fs::path guardLog;
};

TEST_F(NetworkGuardTest, TheShimRefusesOutsideAddressesAndPassesLoopback) {
    ::setenv("ES_NET_GUARD_LOG", guardLog.c_str(), 1);
    void* shim = ::dlopen(ES_NET_GUARD_SHIM, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(shim, nullptr) << ::dlerror();
    using Connect = int (*)(int, const sockaddr*, socklen_t);
    using SendTo = ssize_t (*)(int, const void*, size_t, int, const sockaddr*, socklen_t);
    auto guardedConnect = reinterpret_cast<Connect>(::dlsym(shim, "connect"));
    auto guardedSendTo = reinterpret_cast<SendTo>(::dlsym(shim, "sendto"));
    ASSERT_TRUE(guardedConnect && guardedSendTo);

    // Outside addresses (documentation ranges) on a local socket: even a call that got through
    // would fail in the kernel without sending anything.
    int local = ::socket(AF_UNIX, SOCK_DGRAM, 0);
    ASSERT_GE(local, 0);
    sockaddr_in outside{};
    outside.sin_family = AF_INET;
    outside.sin_port = htons(9);
    ::inet_pton(AF_INET, "192.0.2.1", &outside.sin_addr);
    errno = 0;
    EXPECT_EQ(guardedConnect(local, reinterpret_cast<sockaddr*>(&outside), sizeof outside), -1);
    EXPECT_EQ(errno, ENETUNREACH);
    sockaddr_in6 outside6{};
    outside6.sin6_family = AF_INET6;
    outside6.sin6_port = htons(9);
    ::inet_pton(AF_INET6, "2001:db8::1", &outside6.sin6_addr);
    errno = 0;
    EXPECT_EQ(guardedSendTo(local, "x", 1, 0, reinterpret_cast<sockaddr*>(&outside6), sizeof outside6), -1);
    EXPECT_EQ(errno, ENETUNREACH);
    ::close(local);

    // A loopback listener this test opens, reached through the shim, and through an IPv4-mapped
    // IPv6 address.
    int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in loopback{};
    loopback.sin_family = AF_INET;
    loopback.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&loopback), sizeof loopback), 0);
    ASSERT_EQ(::listen(listener, 4), 0);
    socklen_t length = sizeof loopback;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&loopback), &length);
    int client = ::socket(AF_INET, SOCK_STREAM, 0);
    EXPECT_EQ(guardedConnect(client, reinterpret_cast<sockaddr*>(&loopback), sizeof loopback), 0);
    ::close(client);
    sockaddr_in6 mapped{};
    mapped.sin6_family = AF_INET6;
    mapped.sin6_port = loopback.sin_port;
    ::inet_pton(AF_INET6, "::ffff:127.0.0.1", &mapped.sin6_addr);
    client = ::socket(AF_INET6, SOCK_STREAM, 0);
    if (client >= 0) { // a machine without IPv6 has no such socket
        EXPECT_EQ(guardedConnect(client, reinterpret_cast<sockaddr*>(&mapped), sizeof mapped), 0);
        ::close(client);
    }
    ::close(listener);
    ::dlclose(shim);
    ::unsetenv("ES_NET_GUARD_LOG");

    std::string log = GuardLog();
    EXPECT_NE(log.find("refused connect family 2 192.0.2.1 port 9\n"), std::string::npos) << log;
    EXPECT_NE(log.find("refused sendto family 10 2001:db8::1 port 9\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("127.0.0.1"), std::string::npos) << log;
}

// Runs the program under the shim; returns its wait status.
int RunGuarded(const std::vector<std::string>& arguments, const fs::path& guardLog) {
    std::vector<std::string> env;
    std::string asan = "verify_asan_link_order=0"; // the shim comes ahead of a sanitized build's runtime
    for (char** e = environ; *e; ++e) {
        std::string v = *e;
        if (v.rfind("LD_PRELOAD=", 0) == 0 || v.rfind("ES_NET_GUARD_LOG=", 0) == 0) continue;
        if (v.rfind("ASAN_OPTIONS=", 0) == 0) {
            asan = v.substr(13) + ":" + asan;
            continue;
        }
        env.push_back(v);
    }
    env.push_back(std::string("LD_PRELOAD=") + ES_NET_GUARD_SHIM);
    env.push_back("ES_NET_GUARD_LOG=" + guardLog.string());
    env.push_back("ASAN_OPTIONS=" + asan);
    std::vector<char*> argv{const_cast<char*>(ES_GAME_PROGRAM)};
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& v : env)
        envp.push_back(v.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawn(&pid, ES_GAME_PROGRAM, nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

TEST_F(NetworkGuardTest, AHeadlessRunOfTheGameSendsNothingOffTheMachine) {
    struct Case {
        const char* name;
        std::vector<std::string> extra;
        const char* networkLine;
    };
    const Case cases[] = {
        {"online", {}, "network: online (fixed without a window)"},
        {"offline", {"--offline"}, "network: offline (--offline)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path data = dir / c.name;
        // A level from a fresh save takes some 600 frames; the cap only stops a run gone wrong.
        std::vector<std::string> arguments{"--headless", "--frames", "3000", "--autoplay", "--levels", "1"};
        arguments.insert(arguments.end(), {"--seed", "7", "--fresh", "--data-dir", data.string()});
        arguments.insert(arguments.end(), {"--resources", ES_RESOURCES_DIR});
        arguments.insert(arguments.end(), c.extra.begin(), c.extra.end());
        fs::remove(guardLog);
        int status = RunGuarded(arguments, guardLog);
        ASSERT_TRUE(WIFEXITED(status)) << "the game did not end by itself (status " << status << ")";
        EXPECT_EQ(WEXITSTATUS(status), 0) << "the bot wins its level";
        std::string log = GuardLog();
        EXPECT_NE(log.find("loaded "), std::string::npos) << "the guard was not in place";
        EXPECT_EQ(log.find("refused"), std::string::npos) << log;
        std::ifstream gameLog(data / "elemental-steps.log");
        std::stringstream text;
        text << gameLog.rdbuf();
        EXPECT_NE(text.str().find(c.networkLine), std::string::npos) << text.str();
    }
}

} // namespace
