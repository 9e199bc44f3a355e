#include "engine/core/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace es;

namespace {

// Keeps the optimiser from pairing an allocation with its release and dropping both.
void* volatile gSink;

class AllocationCounterTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!AllocationCounter::Available()) GTEST_SKIP() << "this build counts no allocations (sanitizers)";
    }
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
    uint64_t counted = AllocationCounter::Count() - before;
    std::free(a);
    std::free(b);
    std::free(c);
    EXPECT_EQ(counted, 6u);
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

    for (int i = 0; i < AllocationCounter::TRACE_CAPACITY + 10; ++i) {
        gSink = std::malloc(16);
        std::free(gSink);
    }
    EXPECT_EQ(AllocationCounter::TraceSize(), AllocationCounter::TRACE_CAPACITY);
    AllocationCounter::TraceClear();
    AllocationCounter::EnableTrace(false);
    gSink = std::malloc(16);
    std::free(gSink);
    EXPECT_EQ(AllocationCounter::TraceSize(), 0) << "nothing is kept while tracing is off";
}

} // namespace
