// Callback<R(Args...)>: a function object in the manner of std::function, with room inside itself
// for closures of up to INLINE_BYTES (a few handles and pointers, which std::function's own room
// of two pointers does not hold). A larger closure is kept in the block pool. Making, copying or
// moving a callback during play thereby costs no heap allocation.
//
//   es::Callback<void()> done = [ref, who] { ... };
//   if (done) done();
#pragma once

#include "engine/core/BlockPool.h"

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace es {

template <class Sig> class Callback;

template <class R, class... Args> class Callback<R(Args...)> {
public:
    // Bytes of closure held inside the callback itself; larger ones go to the block pool.
    static constexpr size_t INLINE_BYTES = 48;

    Callback() noexcept = default;
    Callback(std::nullptr_t) noexcept {}
    template <
        class F, class D = std::decay_t<F>,
        std::enable_if_t<!std::is_same_v<D, Callback> && std::is_invocable_r_v<R, D&, Args...>, int> = 0>
    Callback(F&& f) {
        static_assert(std::is_copy_constructible_v<D>, "a Callback is copied like the closure it holds");
        static_assert(alignof(D) <= 16, "the block pool aligns to 16 bytes");
        if constexpr (std::is_pointer_v<D> || std::is_member_pointer_v<D> || IsStdFunction<D>::value)
            if (!f) return; // an empty function stays empty
        Emplace<D>(_buf, std::forward<F>(f));
        _ops = &OPS<D>;
    }
    Callback(const Callback& other) {
        if (other._ops) other._ops->copy(other, *this);
    }
    Callback(Callback&& other) noexcept {
        if (other._ops) other._ops->move(other, *this);
    }
    Callback& operator=(const Callback& other) {
        if (this != &other) {
            Callback copy(other);
            *this = std::move(copy);
        }
        return *this;
    }
    Callback& operator=(Callback&& other) noexcept {
        if (this != &other) {
            Reset();
            if (other._ops) other._ops->move(other, *this);
        }
        return *this;
    }
    Callback& operator=(std::nullptr_t) noexcept {
        Reset();
        return *this;
    }
    ~Callback() { Reset(); }

    explicit operator bool() const noexcept { return _ops != nullptr; }
    bool operator==(std::nullptr_t) const noexcept { return _ops == nullptr; }

    // Calling an empty callback throws std::bad_function_call, as std::function does.
    R operator()(Args... args) const {
        if (!_ops) throw std::bad_function_call();
        return _ops->invoke(const_cast<unsigned char*>(_buf), std::forward<Args>(args)...);
    }

private:
    template <class T> struct IsStdFunction : std::false_type {};
    template <class S> struct IsStdFunction<std::function<S>> : std::true_type {};

    template <class D> static constexpr bool Inline() {
        return sizeof(D) <= INLINE_BYTES && alignof(D) <= 16 && std::is_nothrow_move_constructible_v<D>;
    }
    // Makes a D from `arg` in `buf`, or in the block pool with its address in `buf`.
    template <class D, class A> static void Emplace(unsigned char* buf, A&& arg) {
        if constexpr (Inline<D>()) {
            ::new (static_cast<void*>(buf)) D(std::forward<A>(arg));
        } else {
            void* p = BlockPool::Allocate(sizeof(D));
            try {
                *reinterpret_cast<D**>(buf) = ::new (p) D(std::forward<A>(arg));
            } catch (...) {
                BlockPool::Free(p);
                throw;
            }
        }
    }
    template <class D> static D* Object(unsigned char* buf) {
        if constexpr (Inline<D>())
            return std::launder(reinterpret_cast<D*>(buf));
        else
            return *reinterpret_cast<D**>(buf);
    }

    struct Ops {
        R (*invoke)(unsigned char* buf, Args&&... args);
        void (*copy)(const Callback& from, Callback& to);
        void (*move)(Callback& from, Callback& to) noexcept; // leaves `from` empty
        void (*destroy)(Callback& c) noexcept;
    };
    template <class D>
    static constexpr Ops OPS = {
        [](unsigned char* buf, Args&&... args) -> R {
            return std::invoke(*Object<D>(buf), std::forward<Args>(args)...);
        },
        [](const Callback& from, Callback& to) {
            Emplace<D>(to._buf, *Object<D>(const_cast<unsigned char*>(from._buf)));
            to._ops = from._ops;
        },
        [](Callback& from, Callback& to) noexcept {
            if constexpr (Inline<D>()) {
                D* source = Object<D>(from._buf);
                ::new (static_cast<void*>(to._buf)) D(std::move(*source));
                source->~D();
            } else {
                *reinterpret_cast<D**>(to._buf) = *reinterpret_cast<D**>(from._buf);
            }
            to._ops = from._ops;
            from._ops = nullptr;
        },
        [](Callback& c) noexcept {
            D* object = Object<D>(c._buf);
            object->~D();
            if constexpr (!Inline<D>()) BlockPool::Free(object);
        },
    };

    void Reset() noexcept {
        if (!_ops) return;
        const Ops* ops = _ops;
        _ops = nullptr;
        ops->destroy(*this);
    }

    alignas(16) unsigned char _buf[INLINE_BYTES];
    const Ops* _ops = nullptr;
};

} // namespace es
