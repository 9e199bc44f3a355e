// TypedRef<T, B>: how the frame holds a component whose class lives in a folder above it (a screen,
// the level, the player's character template). It is stored as B, a base the frame knows and
// calls through Base(), and read as T (Get, ->, *) by the code that includes T's header.
//
// The folder that owns T binds it once, when the game's types are registered (Bind): that tells
// loading how to find the T on a referenced object and lets the frame check that a component it
// found as a B is a T. A reference whose type was never bound does not load. Loading reports an
// object without a T as a content error, as es::Ref<T> does (game/frame/TypedRefCodec.h).
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

#include <cstddef>
#include <type_traits>
#include <typeinfo>

namespace Orvel {

template <class T, class B> class TypedRef {
public:
    TypedRef() = default;
    TypedRef(std::nullptr_t) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    TypedRef(U* p) : _ref(static_cast<B*>(static_cast<T*>(p))) {}

    // The target as T, or nullptr when empty.
    T* Get() const { return static_cast<T*>(_ref.Get()); }
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    explicit operator bool() const { return static_cast<bool>(_ref); }
    operator es::Ref<T>() const { return es::Ref<T>(Get()); }
    bool operator==(std::nullptr_t) const { return !_ref; }
    bool operator!=(std::nullptr_t) const { return static_cast<bool>(_ref); }
    bool operator==(const T* p) const { return Get() == p; }

    // The target as the frame sees it; dereferencing it empty raises the null-reference error.
    const es::Ref<B>& Base() const { return _ref; }

    // Binds T: called by the game's registration, after T is registered.
    static void Bind() {
        _find = [](es::GameObject* go) -> B* { return go->GetComponent<T>(); };
        _is = [](B* b) { return dynamic_cast<T*>(b) != nullptr; };
        _type = &es::TypeOf<T>();
    }
    static bool Bound() { return _find != nullptr; }
    // The name content uses for T; empty until bound.
    static const char* TypeName() { return _type ? _type->name.c_str() : ""; }

    // The T on `go` (the first, as GetComponent<T>), or empty; empty too while T is unbound.
    static TypedRef On(es::GameObject* go) { return Trusted(go && _find ? _find(go) : nullptr); }
    // `b` when it is a T, else empty (and empty while T is unbound).
    static TypedRef Adopt(B* b) { return Trusted(b && _is && _is(b) ? b : nullptr); }
    // `b`, known to be a T already: a clone of a T, or what a T's reference held.
    static TypedRef Trusted(B* b) {
        TypedRef r;
        r._ref = b;
        return r;
    }

private:
    T* Checked() const {
        T* p = Get();
        if (!p) es::ThrowNullReference(typeid(T).name());
        return p;
    }

    es::Ref<B> _ref;

    static inline B* (*_find)(es::GameObject*) = nullptr;
    static inline bool (*_is)(B*) = nullptr;
    static inline const es::TypeInfo* _type = nullptr;
};

} // namespace Orvel
