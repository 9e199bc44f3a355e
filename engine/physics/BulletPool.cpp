#include "engine/physics/BulletPool.h"

#include <LinearMath/btAlignedAllocator.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace es::physics_detail {
namespace {

// Blocks of 2^MIN_SHIFT .. 2^MAX_SHIFT bytes, header included; larger requests go to the C allocator.
constexpr int MIN_SHIFT = 5;
constexpr int MAX_SHIFT = 16;
constexpr size_t CLASSES = MAX_SHIFT - MIN_SHIFT + 1;
constexpr size_t HEADER = 16;             // keeps the payload 16-byte aligned, as Bullet asks
constexpr size_t CHUNK_BYTES = 64 * 1024; // one chunk feeds one size class
constexpr size_t MIN_BLOCKS_PER_CHUNK = 4;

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
    std::vector<Chunk> chunks; // sorted by address, never released: the pool lives as long as the program
};

Pool* gPool = nullptr;

int ClassOf(size_t bytes) {
    int shift = MIN_SHIFT;
    while ((size_t(1) << shift) < bytes)
        ++shift;
    return shift - MIN_SHIFT;
}

// Outside the pool: Bullet's own layout (the C allocator's pointer just below the aligned block), so
// that blocks made before the pool was installed and blocks made here are freed the same way.
void* SystemAlloc(size_t size, int alignment) {
    size_t align = std::max<size_t>(size_t(alignment), alignof(void*));
    char* real = static_cast<char*>(std::malloc(size + sizeof(void*) + align - 1));
    if (!real) return nullptr;
    auto at = (reinterpret_cast<uintptr_t>(real) + sizeof(void*) + align - 1) & ~(uintptr_t(align) - 1);
    char* block = reinterpret_cast<char*>(at);
    reinterpret_cast<void**>(block)[-1] = real;
    return block;
}

void SystemFree(void* block) {
    std::free(reinterpret_cast<void**>(block)[-1]);
}

bool Refill(Pool& pool, int cls) {
    size_t blockBytes = size_t(1) << (cls + MIN_SHIFT);
    size_t bytes = std::max(CHUNK_BYTES, blockBytes * MIN_BLOCKS_PER_CHUNK);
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
    }
    return true;
}

bool InPool(const Pool& pool, const char* p) {
    auto at = std::upper_bound(pool.chunks.begin(), pool.chunks.end(), p,
                               [](const char* q, const Chunk& c) { return q < c.begin; });
    return at != pool.chunks.begin() && p < std::prev(at)->end;
}

void* PoolAlloc(size_t size, int alignment) {
    Pool& pool = *gPool;
    if (size_t(alignment) > HEADER || size + HEADER > (size_t(1) << MAX_SHIFT))
        return SystemAlloc(size, alignment);
    int cls = ClassOf(size + HEADER);
    std::lock_guard<std::mutex> lock(pool.mutex);
    if (!pool.free[cls] && !Refill(pool, cls)) return nullptr;
    FreeBlock* block = pool.free[cls];
    pool.free[cls] = block->next;
    char* base = reinterpret_cast<char*>(block);
    *reinterpret_cast<int*>(base) = cls;
    return base + HEADER;
}

void PoolFree(void* p) {
    if (!p) return;
    Pool& pool = *gPool;
    char* base = static_cast<char*>(p) - HEADER;
    std::lock_guard<std::mutex> lock(pool.mutex);
    if (!InPool(pool, base)) {
        SystemFree(p);
        return;
    }
    int cls = *reinterpret_cast<int*>(base);
    auto* block = reinterpret_cast<FreeBlock*>(base);
    block->next = pool.free[cls];
    pool.free[cls] = block;
}

} // namespace

void InstallBulletPool() {
#ifndef ES_SANITIZE_BUILD
    static std::once_flag once;
    std::call_once(once, [] {
        gPool = new Pool(); // never deleted: Bullet may free blocks while the program exits
        gPool->chunks.reserve(256);
        btAlignedAllocSetCustomAligned(&PoolAlloc, &PoolFree);
    });
#endif
}

} // namespace es::physics_detail
