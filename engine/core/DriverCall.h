// DriverCall: marks a call into the graphics driver on the calling thread, so that the allocation
// counter can tell what the driver allocates from what the game does (AllocationCounter::
// DriverCount). The engine's GL entry points (engine/platform/GlApi) and the buffer swap bracket
// every call with one; nothing of the game's runs inside.
#pragma once

namespace es {

#if defined(__GLIBC__)
// Read by the allocator hook: the initial-exec model keeps the read from allocating.
#define ES_DRIVER_CALL_TLS __attribute__((tls_model("initial-exec")))
#else
#define ES_DRIVER_CALL_TLS
#endif

// How many driver calls this thread is inside (more than one when a bracketed call brackets another).
inline constinit thread_local int tDriverCallDepth ES_DRIVER_CALL_TLS = 0;

class DriverCall {
public:
    DriverCall() { ++tDriverCallDepth; }
    ~DriverCall() { --tDriverCallDepth; }
    DriverCall(const DriverCall&) = delete;
    DriverCall& operator=(const DriverCall&) = delete;
};

} // namespace es
