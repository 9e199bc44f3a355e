/*
 * Wraps the C allocator's entry points: the allocating ones pass through Counted() before the
 * matching __libc_ function does the work. Counted() raises the total and one of three shares,
 * then hands over to Traced() when tracing is on, which stores the call stack in a fixed array.
 * The counters are relaxed atomics that are never reset, so callers compare readings taken before
 * and after the work they measure.
 */
#include "engine/core/AllocationCounter.h"

#include "engine/core/DriverCall.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <malloc.h>

// The hook replaces glibc's allocator entry points, as glibc allows ("replacing malloc"), and
// forwards to its own implementation. Sanitizers and other C libraries get no hook.
#if defined(__GLIBC__) && !defined(ES_SANITIZE_BUILD)
#define ES_COUNT_ALLOCATIONS 1
#include <execinfo.h>
#else
#define ES_COUNT_ALLOCATIONS 0
#endif

namespace {
// Constant-initialised, so a malloc call made before dynamic initialisation already reads valid
// values.
std::atomic<bool> gOn{false};
std::atomic<uint64_t> gCount{0};
std::atomic<uint64_t> gDriverCount{0};
std::atomic<uint64_t> gGameThreadCount{0};
std::atomic<uint64_t> gOtherThreadsCount{0};

std::atomic<bool> gTraceOn{false};
std::atomic<int> gTraceNext{0};
es::AllocationCounter::Trace gTraces[es::AllocationCounter::TRACE_CAPACITY];
#if ES_COUNT_ALLOCATIONS
// The thread that switched counting on: the game's.
__attribute__((tls_model("initial-exec"))) thread_local bool tCountingThread = false;
// backtrace() may itself allocate (the unwinder's first use): such nested calls are not traced.
__attribute__((tls_model("initial-exec"))) thread_local bool tInTrace = false;
#endif

void Traced() {
#if ES_COUNT_ALLOCATIONS
    if (tInTrace) return;
    int slot = gTraceNext.fetch_add(1, std::memory_order_relaxed);
    // The numbering runs on past the array: the 1025th stack gets slot 1024 and is dropped.
    if (slot >= es::AllocationCounter::TRACE_CAPACITY) return;
    tInTrace = true;
    gTraces[slot].depth = backtrace(gTraces[slot].frames, es::AllocationCounter::TRACE_DEPTH);
    tInTrace = false;
#endif
}

// Runs before the forwarded call, so a request that then fails is counted too. An allocation made
// by backtrace() comes back through here and is counted, but not traced.
inline void Counted() {
    if (!gOn.load(std::memory_order_relaxed)) return;
    gCount.fetch_add(1, std::memory_order_relaxed);
#if ES_COUNT_ALLOCATIONS
    // Driver depth is tested first, so a driver call on the game's thread counts as the driver's.
    // One share grows per allocation.
    if (es::tDriverCallDepth > 0)
        gDriverCount.fetch_add(1, std::memory_order_relaxed);
    else if (tCountingThread)
        gGameThreadCount.fetch_add(1, std::memory_order_relaxed);
    else
        gOtherThreadsCount.fetch_add(1, std::memory_order_relaxed);
#endif
    if (gTraceOn.load(std::memory_order_relaxed)) Traced();
}
} // namespace

namespace es::AllocationCounter {
bool Available() {
    return ES_COUNT_ALLOCATIONS;
}
void Enable(bool on) {
#if ES_COUNT_ALLOCATIONS
    // The mark outlasts Enable(false), so switch counting on from the game's thread only.
    if (on) tCountingThread = true;
#endif
    gOn.store(on && ES_COUNT_ALLOCATIONS, std::memory_order_relaxed);
}
bool Enabled() {
    return gOn.load(std::memory_order_relaxed);
}
uint64_t Count() {
    return gCount.load(std::memory_order_relaxed);
}
uint64_t DriverCount() {
    return gDriverCount.load(std::memory_order_relaxed);
}
uint64_t GameThreadCount() {
    return gGameThreadCount.load(std::memory_order_relaxed);
}
uint64_t OtherThreadsCount() {
    return gOtherThreadsCount.load(std::memory_order_relaxed);
}
void EnableTrace(bool on) {
#if ES_COUNT_ALLOCATIONS
    if (on) {
        // The unwinder is loaded on first use: do it now, outside any traced allocation.
        void* warm[2];
        // If tracing is already on, this keeps the warm-up's own allocations from taking slots.
        tInTrace = true;
        backtrace(warm, 2);
        tInTrace = false;
    }
#endif
    gTraceOn.store(on && ES_COUNT_ALLOCATIONS, std::memory_order_relaxed);
}
void TraceClear() {
    // Old stacks stay in the array until their slots are reused.
    gTraceNext.store(0, std::memory_order_relaxed);
}
// A slot is included once claimed, before its frames are written.
int TraceSize() {
    int n = gTraceNext.load(std::memory_order_relaxed);
    return n < TRACE_CAPACITY ? n : TRACE_CAPACITY;
}
const Trace& TraceAt(int index) {
    // The index is not checked; keep it from 0 to TraceSize() - 1.
    return gTraces[index];
}
} // namespace es::AllocationCounter

#if ES_COUNT_ALLOCATIONS
extern "C" {
// Forwarding to these names avoids recursion into the replacements below.
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void __libc_free(void*);
void* __libc_memalign(size_t, size_t);
void* __libc_valloc(size_t);
void* __libc_pvalloc(size_t);

void* malloc(size_t size) noexcept {
    Counted();
    return __libc_malloc(size);
}
void* calloc(size_t n, size_t size) noexcept {
    Counted();
    return __libc_calloc(n, size);
}
// Counts one allocation per call, even when the block is resized in place.
void* realloc(void* p, size_t size) noexcept {
    Counted();
    return __libc_realloc(p, size);
}
void free(void* p) noexcept {
    __libc_free(p);
}
void* memalign(size_t alignment, size_t size) noexcept {
    Counted();
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(size_t alignment, size_t size) noexcept {
    Counted();
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, size_t alignment, size_t size) noexcept {
    // Accepts powers of two no smaller than a pointer: 24 & 23 is 16, so 24 is refused, uncounted;
    // 16 & 15 is 0, so 16 passes.
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
    Counted();
    void* p = __libc_memalign(alignment, size);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
void* valloc(size_t size) noexcept {
    Counted();
    return __libc_valloc(size);
}
void* pvalloc(size_t size) noexcept {
    Counted();
    return __libc_pvalloc(size);
}
}
#endif
