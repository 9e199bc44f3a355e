#include "engine/core/BlockPool.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>
#include <vector>

namespace es::BlockPool {
namespace {

// Blocks of 2^MIN_SHIFT .. 2^MAX_SHIFT bytes, header included.
constexpr int MIN_SHIFT = 5;
constexpr int MAX_SHIFT = 16;
constexpr int CLASSES = MAX_SHIFT - MIN_SHIFT + 1;
constexpr int LARGE = CLASSES; // the header's class of a block from the C allocator
constexpr size_t HEADER = 16;  // keeps the payload 16-byte aligned
constexpr size_t CHUNK_BYTES = 64 * 1024;
constexpr size_t MIN_BLOCKS_PER_CHUNK = 4;
static_assert(MAX_BYTES + HEADER == size_t(1) << MAX_SHIFT);

struct FreeBlock {
    FreeBlock* next;
};

struct Chunk {
    char* begin;
    char* end;
};

struct Pool {
    std::mutex mutex;
    std::array<FreeBlock*, CLASSES> free{};
    std::array<size_t, CLASSES> freeCount{}; // blocks on each free list
    std::vector<Chunk> chunks; // sorted by address, never released
};

int ClassOf(size_t bytes) {
    int shift = MIN_SHIFT;
    while ((size_t(1) << shift) < bytes)
        ++shift;
    return shift - MIN_SHIFT;
}

size_t ChunkBytes(int cls) {
    return std::max(CHUNK_BYTES, (size_t(1) << (cls + MIN_SHIFT)) * MIN_BLOCKS_PER_CHUNK);
}

bool Refill(Pool& pool, int cls) {
    size_t blockBytes = size_t(1) << (cls + MIN_SHIFT);
    size_t bytes = ChunkBytes(cls);
    char* begin = static_cast<char*>(std::aligned_alloc(HEADER, bytes));
    if (!begin) return false;
    Chunk chunk{begin, begin + bytes};
    auto at = std::lower_bound(pool.chunks.begin(), pool.chunks.end(), chunk,
                               [](const Chunk& a, const Chunk& b) { return a.begin < b.begin; });
    pool.chunks.insert(at, chunk);
    for (char* p = chunk.end - blockBytes; p >= begin; p -= blockBytes) {
        auto* block = reinterpret_cast<FreeBlock*>(p);
        block->next = pool.free[cls];
        pool.free[cls] = block;
        ++pool.freeCount[cls];
    }
    return true;
}

// Made on first use and never destroyed: blocks may be freed while the program exits.
// The pool starts with one chunk of every class (about a megabyte), so that the first blocks of a
// size made in play, when a level's physics first needs them, cost no allocation.
Pool& ThePool() {
    static Pool* pool = [] {
        auto* p = new Pool();
        p->chunks.reserve(256);
#ifndef ES_SANITIZE_BUILD
        for (int cls = 0; cls < CLASSES; ++cls)
            Refill(*p, cls);
#endif
        return p;
    }();
    return *pool;
}

char* Tag(char* base, int cls) {
    *reinterpret_cast<int*>(base) = cls;
    return base + HEADER;
}

} // namespace

void* Allocate(size_t bytes) {
#ifdef ES_SANITIZE_BUILD
    constexpr bool pooled = false; // every block on the C allocator, where the sanitizer checks it
#else
    constexpr bool pooled = true;
#endif
    if (!pooled || bytes > MAX_BYTES) {
        char* base = static_cast<char*>(std::aligned_alloc(HEADER, (bytes + HEADER + 15) & ~size_t(15)));
        if (!base) throw std::bad_alloc();
        return Tag(base, LARGE);
    }
    int cls = ClassOf(bytes + HEADER);
    Pool& pool = ThePool();
    std::lock_guard<std::mutex> lock(pool.mutex);
    if (!pool.free[cls] && !Refill(pool, cls)) throw std::bad_alloc();
    FreeBlock* block = pool.free[cls];
    pool.free[cls] = block->next;
    --pool.freeCount[cls];
    return Tag(reinterpret_cast<char*>(block), cls);
}

void Free(void* p) {
    if (!p) return;
    char* base = static_cast<char*>(p) - HEADER;
    int cls = *reinterpret_cast<int*>(base);
    if (cls == LARGE) {
        std::free(base);
        return;
    }
    Pool& pool = ThePool();
    std::lock_guard<std::mutex> lock(pool.mutex);
    auto* block = reinterpret_cast<FreeBlock*>(base);
    block->next = pool.free[cls];
    pool.free[cls] = block;
    ++pool.freeCount[cls];
}

void KeepRoom() {
#ifndef ES_SANITIZE_BUILD
    Pool& pool = ThePool();
    std::lock_guard<std::mutex> lock(pool.mutex);
    for (int cls = 0; cls < CLASSES; ++cls) {
        const size_t chunkBlocks = ChunkBytes(cls) >> (cls + MIN_SHIFT);
        if (pool.freeCount[cls] < chunkBlocks) Refill(pool, cls);
    }
#endif
}

bool Owns(const void* p) {
    const char* base = static_cast<const char*>(p) - HEADER;
    Pool& pool = ThePool();
    std::lock_guard<std::mutex> lock(pool.mutex);
    auto at = std::upper_bound(pool.chunks.begin(), pool.chunks.end(), base,
                               [](const char* q, const Chunk& c) { return q < c.begin; });
    return at != pool.chunks.begin() && base < std::prev(at)->end;
}

} // namespace es::BlockPool
