// BlockPool: small blocks (up to MAX_BYTES) in power-of-two size classes, taken from chunks that are
// kept and reused, so that short-lived engine objects made during play (routine frames, tween
// plugins, event listeners, the physics library's pair caches) cost no heap allocation once the pool
// holds as many as the game had alive at once. Larger requests go to the C allocator. Every block
// is 16-byte aligned. Safe to use from any thread.
//
//   void* p = BlockPool::Allocate(bytes);
//   BlockPool::Free(p);
//   auto shared = std::allocate_shared<Thing>(PoolAllocator<Thing>(), ...);
#pragma once

#include <cstddef>

namespace es::BlockPool {

inline constexpr size_t MAX_BYTES = 65536 - 16;

// Never null for sizes the C allocator can serve; throws std::bad_alloc otherwise.
void* Allocate(size_t bytes);
// Takes blocks from Allocate only (null is ignored).
void Free(void* block);
// True when `block` lies in one of the pool's chunks (a block of Allocate up to MAX_BYTES).
bool Owns(const void* block);
// Gives every size class at least a chunk's worth of free blocks. The world calls it at the end of
// each frame that built or spawned something, so that play after it takes no new chunk.
void KeepRoom();

} // namespace es::BlockPool

namespace es {

// A standard allocator over the block pool, for objects made during play through the standard
// library (std::allocate_shared, containers). Types aligned beyond 16 bytes cannot use it.
template <class T> struct PoolAllocator {
    static_assert(alignof(T) <= 16, "the block pool aligns to 16 bytes");
    using value_type = T;
    PoolAllocator() = default;
    template <class U> PoolAllocator(const PoolAllocator<U>&) noexcept {}
    T* allocate(size_t n) { return static_cast<T*>(BlockPool::Allocate(n * sizeof(T))); }
    void deallocate(T* p, size_t) noexcept { BlockPool::Free(p); }
    template <class U> bool operator==(const PoolAllocator<U>&) const noexcept { return true; }
};

} // namespace es
