/*
 * Checks that the counter sees each kind of heap allocation, credits it to the driver, the game
 * thread or other threads, and keeps stack traces on request. The counter is global, so tests take
 * a reading before and after and compare the difference. Readings are taken before the EXPECT
 * lines where possible, because the test framework may allocate too.
 */
#include "engine/core/AllocationCounter.h"

#include "engine/core/DriverCall.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace es;

namespace {

// Keeps the optimiser from pairing an allocation with its release and dropping both.
void* volatile gSink;

class AllocationCounterTest : public ::testing::Test {
protected:
    // A skip in SetUp leaves out the test body, but TearDown still runs.
    void SetUp() override {
        if (!AllocationCounter::Available()) GTEST_SKIP() << "this build counts no allocations (sanitizers)";
    }
    // Both switches are global and would otherwise stay on for the next test.
    void TearDown() override {
        AllocationCounter::EnableTrace(false);
        AllocationCounter::Enable(false);
    }
};

TEST_F(AllocationCounterTest, CountsEveryAllocatorEntryWhileOn) {
    AllocationCounter::Enable(true);
    uint64_t before = AllocationCounter::Count();
    void* a = std::malloc(24);
    gSink = a;
    void* b = std::calloc(4, 8);
    gSink = b;
    a = std::realloc(a, 4096);
    gSink = a;
    void* c = std::aligned_alloc(64, 128);
    gSink = c;
    auto d = std::make_unique<std::vector<int>>(100); // two operator news
    gSink = d.get();
    // malloc, calloc, realloc and aligned_alloc count one each, and the vector object and its
    // buffer two more, which makes 6.
    uint64_t counted = AllocationCounter::Count() - before;
    std::free(a);
    std::free(b);
    std::free(c);
    EXPECT_EQ(counted, 6u);
}

TEST_F(AllocationCounterTest, TellsTheDriversAllocationsTheGamesAndOtherThreadsApart) {
    AllocationCounter::Enable(true); // this thread is now the game's
    // Order: total, driver, game thread, other threads. The checks below index into it.
    auto counts = [] {
        return std::array<uint64_t, 4>{AllocationCounter::Count(), AllocationCounter::DriverCount(),
                                       AllocationCounter::GameThreadCount(),
                                       AllocationCounter::OtherThreadsCount()};
    };
    auto since = [&](const std::array<uint64_t, 4>& before) {
        std::array<uint64_t, 4> now = counts();
        for (size_t i = 0; i < now.size(); ++i)
            now[i] -= before[i];
        return now;
    };
    std::array<uint64_t, 4> before = counts();
    gSink = std::malloc(16);
    std::free(gSink);
    {
        DriverCall inDriver;
        gSink = std::malloc(16);
        std::free(gSink);
        {
            DriverCall nested; // a bracketed call inside another stays the driver's
            gSink = std::malloc(16);
            std::free(gSink);
        }
        // Leaving the inner bracket must not end the outer one, so this still belongs to the
        // driver.
        gSink = std::malloc(16);
        std::free(gSink);
    }
    gSink = std::malloc(16);
    std::free(gSink);
    // Five mallocs in total: three inside the bracket, and one before and one after it for the
    // game. The frees add nothing.
    EXPECT_EQ(since(before), (std::array<uint64_t, 4>{5, 3, 2, 0}));

    std::atomic<bool> go{false};
    // The thread spins until the baseline is taken, so its malloc falls after it.
    std::thread other([&go] {
        while (!go.load())
            std::this_thread::yield();
        gSink = std::malloc(16);
        std::free(gSink);
    });
    before = counts(); // making the thread was the game's; what the thread does is not
    go = true;
    other.join();
    std::array<uint64_t, 4> d = since(before);
    EXPECT_EQ(d[2], 0u);
    // At least one and not exactly one, since the thread's own runtime may allocate as well.
    EXPECT_GE(d[3], 1u);
    EXPECT_EQ(d[0], d[1] + d[2] + d[3]);
}

TEST_F(AllocationCounterTest, CountsNothingWhileOffOrForReleases) {
    void* kept = std::malloc(32);
    gSink = kept;
    AllocationCounter::Enable(false);
    uint64_t before = AllocationCounter::Count();
    gSink = std::malloc(16);
    std::free(gSink);
    EXPECT_EQ(AllocationCounter::Count(), before);
    AllocationCounter::Enable(true);
    before = AllocationCounter::Count();
    // This block was allocated before the baseline, so only its release falls in the measured
    // span.
    std::free(kept);
    std::string small = "short"; // fits in the string itself
    gSink = small.data();
    EXPECT_EQ(AllocationCounter::Count(), before);
}

TEST_F(AllocationCounterTest, TraceKeepsTheStacksOfCountedAllocationsUpToItsCapacity) {
    AllocationCounter::Enable(true);
    AllocationCounter::EnableTrace(true);
    AllocationCounter::TraceClear();
    EXPECT_EQ(AllocationCounter::TraceSize(), 0);
    gSink = std::malloc(40);
    std::free(gSink);
    ASSERT_EQ(AllocationCounter::TraceSize(), 1);
    EXPECT_GT(AllocationCounter::TraceAt(0).depth, 1) << "the allocation and its callers";

    // One entry is already held, so this goes 11 past the capacity; the size must stop there.
    for (int i = 0; i < AllocationCounter::TRACE_CAPACITY + 10; ++i) {
        gSink = std::malloc(16);
        std::free(gSink);
    }
    EXPECT_EQ(AllocationCounter::TraceSize(), AllocationCounter::TRACE_CAPACITY);
    AllocationCounter::TraceClear();
    AllocationCounter::EnableTrace(false);
    // Counting is still on here, so only the trace switch can keep this one out.
    gSink = std::malloc(16);
    std::free(gSink);
    EXPECT_EQ(AllocationCounter::TraceSize(), 0) << "nothing is kept while tracing is off";
}

} // namespace
