// Ref<T>: a weak, generation-checked handle to an Object. It reads as empty (false, == nullptr)
// once its target is destroyed. Dereferencing an empty Ref throws NullReferenceError, which the
// frame guard turns into a logged error for that one call.
#pragma once

#include "engine/core/Check.h"
#include "engine/core/Object.h"

#include <cstddef>
#include <type_traits>
#include <typeinfo>

namespace es {

[[noreturn]] void ThrowNullReference(const char* typeName);

template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { Set(p); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>> Ref(const Ref<U>& other) {
        Set(other.Get());
    }

    // The target, or nullptr when empty.
    T* Get() const { return (_ptr && Object::IsAlive(_slot, _generation)) ? _ptr : nullptr; }
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    explicit operator bool() const { return Get() != nullptr; }

    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator!=(std::nullptr_t) const { return Get() != nullptr; }
    template <class U> bool operator==(const Ref<U>& o) const {
        return static_cast<const Object*>(Get()) == static_cast<const Object*>(o.Get());
    }
    bool operator==(const T* p) const { return Get() == p; }

    // Ref to a derived type, empty when the target is not one.
    template <class U> Ref<U> As() const { return Ref<U>(dynamic_cast<U*>(Get())); }

    void Reset() { _ptr = nullptr; }

private:
    void Set(T* p) {
        _ptr = p;
        if (p) {
            _slot = p->InstanceSlot();
            _generation = p->Generation();
        }
    }
    T* Checked() const {
        T* p = Get();
        if (!p) ThrowNullReference(typeid(T).name());
        return p;
    }

    T* _ptr = nullptr;
    uint32_t _slot = 0;
    uint32_t _generation = 0;
};

} // namespace es
