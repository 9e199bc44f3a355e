#include "engine/physics/BulletPool.h"

#include "engine/core/BlockPool.h"

#include <LinearMath/btAlignedAllocator.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <mutex>

namespace es::physics_detail {
#ifndef ES_SANITIZE_BUILD
namespace {

constexpr size_t POOL_ALIGNMENT = 16;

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

void* PoolAlloc(size_t size, int alignment) {
    if (size_t(alignment) > POOL_ALIGNMENT || size > BlockPool::MAX_BYTES)
        return SystemAlloc(size, alignment);
    return BlockPool::Allocate(size);
}

void PoolFree(void* p) {
    if (!p) return;
    if (BlockPool::Owns(p))
        BlockPool::Free(p);
    else
        std::free(reinterpret_cast<void**>(p)[-1]);
}

} // namespace
#endif

void InstallBulletPool() {
#ifndef ES_SANITIZE_BUILD
    static std::once_flag once;
    std::call_once(once, [] { btAlignedAllocSetCustomAligned(&PoolAlloc, &PoolFree); });
#endif
}

} // namespace es::physics_detail
