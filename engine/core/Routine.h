// Routines: C++20 coroutines owned by a behaviour, the engine's way to spread work over frames.
//
//   es::Routine Door::Open() {
//       co_await es::WaitForSeconds(0.5f);   // game time; frozen while timeScale is 0
//       Slide();
//       co_await es::NextFrame();
//   }
//   StartCoroutine(Open());
//
// A routine runs at once up to its first wait; a wait never finishes in the frame it started
// (EndOfFrame resumes at the end of the current frame). A routine stops for good when its owner is
// destroyed or the owner's object is deactivated. Awaiting another Routine runs it as a child and
// resumes when it ends.
#pragma once

#include "engine/core/BlockPool.h"

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace es {

enum class WaitKind : uint8_t { None, Seconds, RealSeconds, NextFrame, EndOfFrame, FixedUpdate, Child };

struct RoutineState {
    WaitKind wait = WaitKind::None;
    double until = 0; // for the timed waits
    int64_t frameRequested = 0;
    std::coroutine_handle<> child; // for WaitKind::Child
    bool done = false;
};

class Routine {
public:
    struct promise_type {
        RoutineState state;
        std::coroutine_handle<> continuation;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept {
            state.done = true;
            return {};
        }
        void return_void() {}
        void unhandled_exception() { throw; }
        // A routine's frame lives in the block pool: starting one during play allocates nothing.
        static void* operator new(size_t bytes) { return BlockPool::Allocate(bytes); }
        static void operator delete(void* frame) noexcept { BlockPool::Free(frame); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : _h(h) {}
    Routine(Routine&& o) noexcept : _h(std::exchange(o._h, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (_h) _h.destroy();
            _h = std::exchange(o._h, {});
        }
        return *this;
    }
    ~Routine() {
        if (_h) _h.destroy();
    }
    Handle Release() { return std::exchange(_h, {}); }
    explicit operator bool() const { return bool(_h); }

    // Awaiting a routine runs it as a child of the awaiting one.
    bool await_ready() const noexcept { return !_h; }
    // The scheduler adopts the child handle after the parent suspends.
    template <class P> void await_suspend(std::coroutine_handle<P> parent) {
        parent.promise().state.wait = WaitKind::Child;
        parent.promise().state.child = Release();
    }
    void await_resume() noexcept {}

private:
    Handle _h;
};

namespace detail {
int64_t CurrentFrame();
double CurrentTime(bool real);
} // namespace detail

struct TimedWait {
    double seconds;
    bool real;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        auto& s = h.promise().state;
        s.wait = real ? WaitKind::RealSeconds : WaitKind::Seconds;
        s.until = detail::CurrentTime(real) + seconds;
        s.frameRequested = detail::CurrentFrame();
    }
    void await_resume() const noexcept {}
};

struct FrameWait {
    WaitKind kind;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        auto& s = h.promise().state;
        s.wait = kind;
        s.frameRequested = detail::CurrentFrame();
    }
    void await_resume() const noexcept {}
};

inline TimedWait WaitForSeconds(double seconds) {
    return {seconds, false};
}
inline TimedWait WaitForSecondsRealtime(double seconds) {
    return {seconds, true};
}
inline FrameWait NextFrame() {
    return {WaitKind::NextFrame};
}
inline FrameWait EndOfFrame() {
    return {WaitKind::EndOfFrame};
}
inline FrameWait WaitForFixedUpdate() {
    return {WaitKind::FixedUpdate};
}

} // namespace es
