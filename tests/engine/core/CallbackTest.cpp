/*
 * Tests that a Callback copies, moves, destroys and calls the closure it holds, that the empty
 * forms behave alike, and that warmed-up use takes nothing from the heap. Copies are counted
 * through the use count of a shared_ptr inside the closure, so a leaked or doubly destroyed copy
 * shows as a wrong number.
 */
#include "engine/core/AllocationCounter.h"
#include "engine/core/Callback.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <stdexcept>

using namespace es;

namespace {

// A closure of `N` bytes that counts its live copies, to see every copy made and destroyed.
template <size_t N> struct Counted {
    // Each live closure holds one reference, so use_count() is the number of closures plus one for
    // the test's own pointer.
    std::shared_ptr<int> live;
    std::array<char, N> pad{};
    int operator()(int x) const { return x + int(pad.size()); }
};

template <class T> class CallbackSizes : public ::testing::Test {};
using Sizes = ::testing::Types<Counted<8>, Counted<24>, Counted<200>>; // inline, inline, pooled
TYPED_TEST_SUITE(CallbackSizes, Sizes);

TYPED_TEST(CallbackSizes, CallsCopiesMovesAndDestroysTheClosureItHolds) {
    auto live = std::make_shared<int>(0);
    const int size = int(TypeParam{}.pad.size());
    {
        // The temporary closure is gone by the end of this statement, which leaves two references:
        // the test's and the one in a.
        Callback<int(int)> a = TypeParam{live};
        EXPECT_EQ(live.use_count(), 2);
        Callback<int(int)> b = a;
        EXPECT_EQ(live.use_count(), 3);
        EXPECT_EQ(b(1), 1 + size);
        // A move leaves the number of closures as it was: the three references are now the test's,
        // b's and c's.
        Callback<int(int)> c = std::move(a);
        EXPECT_FALSE(a);
        EXPECT_EQ(live.use_count(), 3);
        EXPECT_EQ(c(2), 2 + size);
        c = nullptr;
        EXPECT_EQ(live.use_count(), 2);
        b = b; // a copy onto itself keeps it
        EXPECT_EQ(b(0), size);
        // c was emptied above, so this covers copy assignment into an empty Callback and brings
        // the count from 2 back to 3.
        c = b;
        EXPECT_EQ(live.use_count(), 3);
    }
    EXPECT_EQ(live.use_count(), 1) << "every copy was destroyed";
}

TEST(Callback, AnEmptyOneReadsFalseAndThrowsWhenCalled) {
    Callback<void()> none;
    Callback<void()> fromNull = std::function<void()>();
    // A null function pointer has to count as empty when it is wrapped, or the Callback would read
    // true and call through null.
    void (*nullFn)() = nullptr;
    Callback<void()> fromNullPointer = nullFn;
    for (const Callback<void()>* c : {&none, &fromNull, &fromNullPointer}) {
        EXPECT_FALSE(*c);
        EXPECT_TRUE(*c == nullptr);
        EXPECT_THROW((*c)(), std::bad_function_call);
    }
}

TEST(Callback, ClosuresOfAFewHandlesAndLargerOnesAllocateNothing) {
    if (!AllocationCounter::Available()) GTEST_SKIP() << "this build counts no allocations (sanitizers)";
    struct Handles {
        void* a;
        void* b;
        uint32_t c, d;
        void* e;
        void* f;
    }; // 40 bytes: more than std::function holds in itself
    Handles h{};
    std::array<char, 300> big{};
    int calls = 0;
    auto round = [&] {
        Callback<void()> small = [h, &calls] { calls += h.a == nullptr ? 1 : 0; };
        Callback<void()> large = [big, &calls] { calls += big[0] == 0 ? 1 : 0; };
        // The copy lives beside its source, so one round needs room for two large closures at
        // once.
        Callback<void()> copy = large;
        small();
        copy();
    };
    round(); // the block pool takes its room for the large closure once
    AllocationCounter::Enable(true);
    uint64_t before = AllocationCounter::Count();
    round();
    uint64_t allocations = AllocationCounter::Count() - before;
    AllocationCounter::Enable(false);
    EXPECT_EQ(allocations, 0u);
    // Two rounds with two calls each; every call adds 1 because h and big are zeroed.
    EXPECT_EQ(calls, 4);
}

} // namespace
