// AllocationCounter: counts heap allocations (malloc, calloc, realloc, the aligned forms, and so
// every operator new) while it is switched on. It works by replacing the C allocator's entry points
// with ones that count and forward to the C library, so it only exists in programs that link the
// es_alloc_counter object library (the game and the benchmarks). It is left out of sanitizer builds,
// whose own allocator replaces the same entry points; there Available() is false.
//
//   AllocationCounter::Enable(true);
//   uint64_t before = AllocationCounter::Count();
//   world.Step(dt);
//   uint64_t allocations = AllocationCounter::Count() - before;
#pragma once

#include <cstdint>

namespace es::AllocationCounter {

// False when the program counts nothing (a sanitizer build, or a C library without the hook).
bool Available();
// Counting is off until switched on; it counts allocations of every thread.
void Enable(bool on);
bool Enabled();
// Allocations counted since the program started (only while enabled).
uint64_t Count();
// Of those, by who allocated: inside a call into the graphics driver (a DriverCall on the
// allocating thread); on the game's thread (the one that switched counting on) outside such calls;
// on any other thread (the libraries' own: the GL driver's workers, the audio mixer). The game
// runs on one thread, so the first two are exact for it; the third is whatever other threads did.
uint64_t DriverCount();
uint64_t GameThreadCount();
uint64_t OtherThreadsCount();

// Tracing, to find where allocations come from: while on, the call stacks of the counted
// allocations since the last TraceClear() are kept, up to TRACE_CAPACITY of them (later ones are
// counted but not kept). Keeping a stack allocates nothing.
inline constexpr int TRACE_CAPACITY = 1024;
inline constexpr int TRACE_DEPTH = 24;
struct Trace {
    void* frames[TRACE_DEPTH];
    int depth;
};
void EnableTrace(bool on);
void TraceClear();
// The stacks kept since TraceClear(), at most TRACE_CAPACITY.
int TraceSize();
const Trace& TraceAt(int index);

} // namespace es::AllocationCounter
