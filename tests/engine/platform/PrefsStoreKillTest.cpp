// A game killed at any moment keeps every write it finished: a child process counts up in the
// store and reports each value once its Set returned; the parent kills it at random and checks
// that the store opens clean with at least the last reported value.
#include "engine/platform/PrefsStore.h"

#include "engine/core/Log.h"
#include "tests/engine/platform/PrefsTest.h"

#include <gtest/gtest.h>

#include <csignal>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace es::test {
namespace {

constexpr int ROUNDS = 30;
// The longest a child runs before it stops by itself (if the parent never kills it), in seconds.
constexpr unsigned CHILD_LIMIT_S = 20;

// The child: counts on from what the store holds, reports each committed value, never returns.
[[noreturn]] void CountUntilKilled(const std::string& path, int reportFd) {
    alarm(CHILD_LIMIT_S);
    Log::SetEcho(false);
    auto s = PrefsStore::Open(path);
    if (s->Path() != path || s->RecoveredFromCorruption()) _exit(3);
    for (int n = s->GetInt("counter", 0) + 1;; ++n) {
        s->SetInt("counter", n);
        s->SetString("last", "reached " + std::to_string(n)); // a second, larger write in between
        if (write(reportFd, &n, sizeof n) != sizeof n) _exit(4);
        if (n % 64 == 0) s->Save(); // also be killed during checkpoints
    }
}

TEST_F(PrefsTest, EveryReportedWriteSurvivesAKill) {
    std::random_device rd;
    unsigned seed = rd();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> delayUs(0, 20000);

    int expected = 0; // the value the store must hold at least
    for (int round = 0; round < ROUNDS; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            CountUntilKilled(path, fds[1]);
        }
        close(fds[1]);

        // Wait for the first committed value so every kill lands while the child writes.
        int value = 0;
        ASSERT_EQ(read(fds[0], &value, sizeof value), static_cast<ssize_t>(sizeof value));
        EXPECT_EQ(value, expected + 1) << "the child did not count on from the store";
        usleep(static_cast<useconds_t>(delayUs(rng)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child stopped by itself with status " << status;

        int lastReported = value;
        while (read(fds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value))
            lastReported = value;
        close(fds[0]);

        auto s = PrefsStore::Open(path);
        EXPECT_FALSE(s->RecoveredFromCorruption());
        EXPECT_EQ(s->Path(), path);
        int stored = s->GetInt("counter", -1);
        // The kill may land after a Set and before its report: one more than reported.
        EXPECT_GE(stored, lastReported);
        EXPECT_LE(stored, lastReported + 1);
        std::string last = s->GetString("last");
        EXPECT_TRUE(last == "reached " + std::to_string(stored) ||
                    last == "reached " + std::to_string(stored - 1))
            << last;
        expected = stored;
    }
    EXPECT_EQ(Log::Lines().size(), 0u);
}

} // namespace
} // namespace es::test

namespace es::test {
namespace {

// A store left as a killed game leaves it: its last writes only in the write-ahead log.
void WriteAndDie(const std::string& path, int level) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Log::SetEcho(false);
        auto s = PrefsStore::Open(path);
        s->SetInt("LEVEL1", level);
        s->SetString("PSEUDO1", "Ada");
        _exit(0); // no close, no checkpoint
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
}

TEST_F(PrefsTest, SetAsideKeepsEveryWriteOfAKilledSessionAndEmptiesTheStore) {
    WriteAndDie(path, 42);
    ASSERT_TRUE(std::filesystem::exists(path + "-wal"));
    std::string error;
    ASSERT_TRUE(PrefsStore::SetAside(path, path + ".old", error)) << error;
    for (const char* suffix : {"", "-wal", "-shm", ".old.partial", ".old-wal"})
        EXPECT_FALSE(std::filesystem::exists(path + suffix)) << suffix;
    {
        auto old = PrefsStore::Open(path + ".old");
        EXPECT_FALSE(old->RecoveredFromCorruption());
        EXPECT_EQ(old->GetInt("LEVEL1"), 42);
        EXPECT_EQ(old->GetString("PSEUDO1"), "Ada");
    }
    EXPECT_FALSE(PrefsStore::Open(path)->HasKey("LEVEL1"));
    EXPECT_TRUE(PrefsStore::SetAside(dir.string() + "/none.db", dir.string() + "/none.db.old", error))
        << "no store is nothing to set aside";
}

TEST_F(PrefsTest, SetAsideThatCannotCopyLeavesTheStoreInPlace) {
    WriteAndDie(path, 7);
    std::string error;
    EXPECT_FALSE(PrefsStore::SetAside(path, (dir / "missing" / "prefs.db.old").string(), error));
    EXPECT_NE(error.find("prefs.db.old"), std::string::npos) << error;
    EXPECT_EQ(PrefsStore::Open(path)->GetInt("LEVEL1"), 7);
}

} // namespace
} // namespace es::test
