/*
 * Tests that pool blocks are aligned, do not overlap while live and are reused after being freed,
 * and that a Scratch buffer passes from one user to the next. The heap tests read
 * AllocationCounter::Count() before and after the calls under test, with counting switched on, and
 * expect a difference of zero. A first run or KeepRoom gives the pool its room beforehand.
 */
#include "engine/core/BlockPool.h"
#include "engine/core/AllocationCounter.h"
#include "engine/core/Scratch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

using namespace es;

namespace {

TEST(BlockPoolTest, BlocksOfEverySizeAreAlignedDistinctAndWholeUntilFreed) {
    // The sizes sit on both sides of two edges: 15, 16 and 17 around the 16-byte alignment, and
    // MAX_BYTES against MAX_BYTES + 1.
    const std::vector<size_t> sizes = {
        1, 15, 16, 17, 100, 4000, 4080, BlockPool::MAX_BYTES, BlockPool::MAX_BYTES + 1, 200000};
    std::vector<unsigned char*> blocks;
    for (int round = 0; round < 3; ++round)
        for (size_t i = 0; i < sizes.size(); ++i) {
            auto* p = static_cast<unsigned char*>(BlockPool::Allocate(sizes[i]));
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u) << sizes[i];
            // Three rounds of ten sizes keep 30 blocks live, so the fill values 0 to 29 are all
            // different and an overlap shows as a foreign byte.
            std::memset(p, int(blocks.size() & 0xff), sizes[i]);
            blocks.push_back(p);
        }
    for (size_t b = 0; b < blocks.size(); ++b) {
        // Blocks were pushed in size order, round after round: block 13 has index 3, so its size
        // is 17.
        size_t size = sizes[b % sizes.size()];
        unsigned char expected = static_cast<unsigned char>(b & 0xff);
        EXPECT_EQ(blocks[b][0], expected) << "block " << b << " was overwritten by another";
        EXPECT_EQ(blocks[b][size - 1], expected) << "block " << b << " was overwritten by another";
    }
    for (unsigned char* p : blocks)
        BlockPool::Free(p);
    BlockPool::Free(nullptr);
}

TEST(BlockPoolTest, FreedBlocksAreReusedWithoutTheHeap) {
    if (!AllocationCounter::Available()) GTEST_SKIP() << "this build counts no allocations (sanitizers)";
    auto round = [] {
        std::vector<void*> live;
        // Reserved before the count is read, so that growth of this vector is not taken for an
        // allocation by the pool.
        live.reserve(64);
        uint64_t before = AllocationCounter::Count();
        for (int i = 0; i < 64; ++i)
            live.push_back(BlockPool::Allocate(size_t(24 + 37 * i)));
        uint64_t allocated = AllocationCounter::Count() - before;
        for (void* p : live)
            BlockPool::Free(p);
        return allocated;
    };
    AllocationCounter::Enable(true);
    round(); // fills the size classes
    uint64_t second = round();
    AllocationCounter::Enable(false);
    EXPECT_EQ(second, 0u);
    EXPECT_FALSE(BlockPool::Owns(nullptr));
}

TEST(BlockPoolTest, KeepRoomLeavesAChunkOfFreeBlocksInEveryClass) {
    if (!AllocationCounter::Available()) GTEST_SKIP() << "this build counts no allocations (sanitizers)";
    // More live blocks of one size than a chunk holds: the pool takes new chunks as they come...
    std::vector<void*> live;
    // Room for the 3000 and 500 blocks and the few doubled sizes, so the vector does not grow
    // while allocations are counted.
    live.reserve(4096);
    for (int i = 0; i < 3000; ++i)
        live.push_back(BlockPool::Allocate(100));
    // ...and after KeepRoom another chunk's worth costs nothing.
    BlockPool::KeepRoom();
    AllocationCounter::Enable(true);
    uint64_t before = AllocationCounter::Count();
    for (int i = 0; i < 500; ++i)
        live.push_back(BlockPool::Allocate(100));
    for (size_t bytes = 16; bytes <= BlockPool::MAX_BYTES; bytes *= 2)
        live.push_back(BlockPool::Allocate(bytes));
    uint64_t allocations = AllocationCounter::Count() - before;
    AllocationCounter::Enable(false);
    for (void* p : live)
        BlockPool::Free(p);
    EXPECT_EQ(allocations, 0u);
}

TEST(BlockPoolTest, ScratchListsKeepTheirRoomAndNestedOnesAreTheirOwn) {
    int* first = nullptr;
    {
        // The inner scope ends before b is made, which gives the buffer back in time for b to take
        // it.
        Scratch<int> a;
        a->assign(100, 1);
        first = a->data();
    }
    Scratch<int> b;
    EXPECT_TRUE(b->empty());
    EXPECT_GE(b->capacity(), 100u);
    EXPECT_EQ(b->data(), first) << "the buffer is handed on, not reallocated";
    // Made while b is still live, so it must get another buffer; both get an element before their
    // data pointers are compared.
    Scratch<int> nested;
    nested->push_back(7);
    b->push_back(3);
    EXPECT_NE(b->data(), nested->data());
    EXPECT_EQ((*nested)[0], 7);
    EXPECT_EQ((*b)[0], 3);
}

} // namespace
