// Event<Args...>: listeners run in subscription order. A listener registered with an owner is
// skipped (and dropped) once the owner is destroyed. Listeners may be added or removed while the
// event is being raised: a listener added during Invoke first runs on the next Invoke; one removed
// before its turn does not run. Each listener runs inside the frame guard, so one that fails does not
// keep the others from running.
#pragma once

#include "engine/core/BlockPool.h"
#include "engine/core/Callback.h"
#include "engine/core/Guard.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace es {

using ListenerId = uint64_t;

template <class... Args> class Event {
public:
    // Holds closures of a few handles and pointers without allocating (see Callback).
    using Fn = Callback<void(Args...)>;
    // Listeners an event has room for from the start: most have one or two, and one added during
    // play then allocates nothing. The room is taken when the event is made, with its owner.
    static constexpr size_t ROOM = 2;

    Event() { _listeners.reserve(ROOM); }

    ListenerId AddListener(Fn fn) { return Add(std::move(fn), nullptr); }
    // The listener lives only as long as `owner`.
    ListenerId AddListener(const Object* owner, Fn fn) { return Add(std::move(fn), owner); }
    void RemoveListener(ListenerId id) {
        for (auto& l : _listeners)
            if (l.id == id) l.alive = false;
        Compact();
    }
    void RemoveAllListeners() {
        for (auto& l : _listeners)
            l.alive = false;
        Compact();
    }
    int ListenerCount() const {
        int n = 0;
        for (auto& l : _listeners)
            n += Live(l) ? 1 : 0;
        return n;
    }

    void Invoke(Args... args) {
        ++_raising;
        size_t count = _listeners.size();
        for (size_t i = 0; i < count; ++i) {
            if (!Live(_listeners[i])) {
                _listeners[i].alive = false;
                continue;
            }
            // The vector may grow while it runs; the function itself stays where it is.
            Fn* fn = _listeners[i].fn.get();
            Guarded(_listeners[i].owner, "event listener", [&] { (*fn)(args...); });
        }
        --_raising;
        Compact();
    }

private:
    // The functions live in the block pool: adding a listener during play allocates nothing for it.
    struct FnDeleter {
        void operator()(Fn* f) const noexcept {
            f->~Fn();
            BlockPool::Free(f);
        }
    };
    static std::unique_ptr<Fn, FnDeleter> Hold(Fn fn) {
        return std::unique_ptr<Fn, FnDeleter>(new (BlockPool::Allocate(sizeof(Fn))) Fn(std::move(fn)));
    }
    struct Listener {
        ListenerId id;
        std::unique_ptr<Fn, FnDeleter> fn; // held apart, so that raising the event copies no function
        bool hasOwner;
        const Object* owner;
        uint32_t slot, generation;
        bool alive;
    };
    static bool Live(const Listener& l) {
        return l.alive && (!l.hasOwner || Object::IsAlive(l.slot, l.generation));
    }
    ListenerId Add(Fn fn, const Object* owner) {
        Listener l{++_nextId,
                   Hold(std::move(fn)),
                   owner != nullptr,
                   owner,
                   owner ? owner->InstanceSlot() : 0,
                   owner ? owner->Generation() : 0,
                   true};
        _listeners.push_back(std::move(l));
        return _nextId;
    }
    void Compact() {
        if (_raising) return;
        std::erase_if(_listeners, [](const Listener& l) { return !Live(l); });
    }

    std::vector<Listener> _listeners;
    ListenerId _nextId = 0;
    int _raising = 0;
};

} // namespace es
