// Run-time type information for components and serializable structs: the name content uses, the
// base type, a factory, which per-frame hooks a behaviour overrides, and the reflected fields and
// named messages that a class declares once in its `static void Reflect(Reflector<T>&)`. A type
// with nothing to reflect declares no Reflect at all.
//
// Registration is explicit. Each engine module has one function that registers its types
// (es::RegisterPhysicsTypes() in engine/physics/PhysicsRegistration.cpp, and so on; all of them
// through es::RegisterEngineTypes()), each game folder has one (Orvel::RegisterMenusTypes() in
// game/menus/MenusRegistration.cpp, ...; all of them through Orvel::RegisterGameTypes()). A new
// component or struct that content names is added to the registration function of its own module
// or folder; until it is, content that names it fails to load with "is not registered". A type
// that only code adds still needs registering when its base reflects fields or messages: the
// registration is what links a type to its base. The program and the test world call the
// registration functions before loading anything; calling them again changes nothing.
//
//   // header
//   class Spinner : public es::Behaviour {
//   public:
//       float speed = 90; // degrees per second
//       void Update() override;
//       static void Reflect(es::Reflector<Spinner>& r);
//   };
//   // source (includes engine/content/Reflect.h)
//   void Spinner::Reflect(es::Reflector<Spinner>& r) { r.Field("speed", &Spinner::speed); }
//   // the module's registration function
//   es::RegisterComponent<Spinner, es::Behaviour>("Spinner");
//
// Lifecycle hooks that a behaviour overrides must be public, so the registry can see them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace es {

class Component;
class Behaviour;
struct FieldCodec; // engine/content/Reflect.h

// Bits of TypeInfo::hooks: which per-frame hooks and physics notices a behaviour type overrides.
// The world runs only the types that override a per-frame hook; physics builds and delivers a
// notice only to the components whose type overrides it.
enum HookBits : uint32_t {
    HOOK_FIXED_UPDATE = 1,
    HOOK_UPDATE = 2,
    HOOK_LATE_UPDATE = 4,
    HOOK_TRIGGER_ENTER = 8,
    HOOK_TRIGGER_STAY = 16,
    HOOK_TRIGGER_EXIT = 32,
    HOOK_COLLISION_ENTER = 64,
    HOOK_COLLISION_STAY = 128,
    HOOK_COLLISION_EXIT = 256,
};

// What loading checks about one field, declared beside it: `r.Field("mass", &Body::mass).Range(0, 100)`.
struct FieldChecks {
    bool required = false; // loading fails when the field is left empty (a null reference, no asset)
    bool hasRange = false; // loading fails when the number lies outside [min, max]
    double min = 0, max = 0;
};

struct FieldInfo {
    std::string name;
    std::function<void*(void*)> access; // object of the declaring type -> field storage
    const FieldCodec* codec = nullptr;
    FieldChecks checks;
};

struct MessageInfo {
    std::string name;
    std::function<void(void*)> call; // object of the declaring type
};

struct TypeInfo {
    std::string name;
    const TypeInfo* base = nullptr;
    uint32_t hooks = 0;
    Component* (*create)() = nullptr;             // null for abstract or non-component types
    void* (*fromComponent)(Component*) = nullptr; // component -> object of this type
    bool (*holds)(const Component*) = nullptr;    // whether the component is of this type (C++'s answer)
    void* (*createStruct)() = nullptr;            // plain structs: new, and destroyStruct
    void (*destroyStruct)(void*) = nullptr;
    void (*reflect)(TypeInfo&) = nullptr;
    bool isComponent = false;
    bool registered = false; // given its content name and reflected base by TypeRegistry::Register

    // Fields and messages declared by this type itself (reflected on first use).
    const std::vector<FieldInfo>& OwnFields() const;
    const std::vector<MessageInfo>& OwnMessages() const;
    // A field by name, searching this type then its bases; nullptr when none. `owner` receives the
    // declaring type.
    const FieldInfo* FindField(std::string_view fieldName, const TypeInfo** owner = nullptr) const;
    const MessageInfo* FindMessage(std::string_view messageName, const TypeInfo** owner = nullptr) const;
    bool IsA(const TypeInfo& other) const;
    // IsA from the registered bases alone: false when the chain from this type does not reach
    // Component through registered types only (the answer is then unknown); else true with `is` set.
    bool RegisteredAncestry(const TypeInfo& other, bool& is) const;

    // For component lookups by a type that is not registered: whether a component of this type is
    // also of the type asked for, per asked type. Filled on first ask with the answer of a dynamic_cast; the
    // ancestry of a C++ type never changes, so later asks compare type ids only (see
    // GameObject::GetComponent).
    mutable std::vector<std::pair<const TypeInfo*, bool>> kinds;

    // Filled by Reflector.
    mutable std::vector<FieldInfo> fields;
    mutable std::vector<MessageInfo> messages;
    mutable bool reflected = false;

private:
    void EnsureReflected() const;
};

// Returned by Reflector::Field to declare what loading checks. Defined in engine/content/Reflect.h.
template <class F> class FieldOptions {
public:
    FieldOptions(std::vector<FieldInfo>& fields, size_t index) : _fields(fields), _index(index) {}
    // The field must hold a value once loaded: a reference that resolves, an asset, a non-empty
    // list or string.
    FieldOptions& Required();
    // A number field must lie in [min, max] (inclusive) when loaded.
    FieldOptions& Range(double min, double max);

private:
    std::vector<FieldInfo>& _fields;
    size_t _index;
};

// Collects the fields and messages of T. Its member templates are defined in
// engine/content/Reflect.h, which only the sources that define Reflect functions include.
template <class T> class Reflector {
public:
    explicit Reflector(TypeInfo& info) : _info(info) {}
    template <class F, class C> FieldOptions<F> Field(const char* name, F C::*member);
    template <class C> void Message(const char* name, void (C::*method)());
    TypeInfo& Info() { return _info; }

private:
    TypeInfo& _info;
};

namespace detail {
template <class T> uint32_t HookMaskOf();
template <class T> TypeInfo MakeTypeInfo();
} // namespace detail

// The one TypeInfo of T (created on first use; named and given its base by registration).
template <class T> TypeInfo& TypeOf() {
    static TypeInfo info = detail::MakeTypeInfo<T>();
    return info;
}

namespace TypeRegistry {
// Makes `info` reachable by `name` from content; `base` is the reflected base type, if any.
// Registering the same type again under the same name changes nothing.
void Register(TypeInfo& info, std::string_view name, const TypeInfo* base);
const TypeInfo* Find(std::string_view name);
std::vector<const TypeInfo*> All();
} // namespace TypeRegistry

// Registers component type T under `name` (the unqualified class name, as content names it) with
// its reflected base type.
template <class T, class Base> void RegisterComponent(std::string_view name) {
    static_assert(std::is_base_of_v<Component, T> && std::is_base_of_v<Base, T> && !std::is_same_v<T, Base>,
                  "RegisterComponent<T, Base>: T must be a component derived from Base");
    TypeRegistry::Register(TypeOf<T>(), name, &TypeOf<Base>());
}
// Registers component type T, which has no reflected base.
template <class T> void RegisterRootComponent(std::string_view name) {
    static_assert(std::is_base_of_v<Component, T>, "RegisterRootComponent<T>: T must be a component");
    TypeRegistry::Register(TypeOf<T>(), name, nullptr);
}
// Registers a plain serializable struct.
template <class T> void RegisterStruct(std::string_view name) {
    static_assert(!std::is_base_of_v<Component, T>, "RegisterStruct<T>: components use RegisterComponent");
    TypeRegistry::Register(TypeOf<T>(), name, nullptr);
}

} // namespace es

// ---- implementation details ---------------------------------------------------------------------
#include "engine/core/Behaviour.h"

namespace es::detail {

template <class T> uint32_t HookMaskOf() {
    if constexpr (std::is_base_of_v<Behaviour, T>) {
        uint32_t m = 0;
        if (!std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>) m |= HOOK_FIXED_UPDATE;
        if (!std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>) m |= HOOK_UPDATE;
        if (!std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>) m |= HOOK_LATE_UPDATE;
        using OnTrigger = void (Behaviour::*)(Collider*);
        using OnCollision = void (Behaviour::*)(const Collision&);
        if (!std::is_same_v<decltype(&T::OnTriggerEnter), OnTrigger>) m |= HOOK_TRIGGER_ENTER;
        if (!std::is_same_v<decltype(&T::OnTriggerStay), OnTrigger>) m |= HOOK_TRIGGER_STAY;
        if (!std::is_same_v<decltype(&T::OnTriggerExit), OnTrigger>) m |= HOOK_TRIGGER_EXIT;
        if (!std::is_same_v<decltype(&T::OnCollisionEnter), OnCollision>) m |= HOOK_COLLISION_ENTER;
        if (!std::is_same_v<decltype(&T::OnCollisionStay), OnCollision>) m |= HOOK_COLLISION_STAY;
        if (!std::is_same_v<decltype(&T::OnCollisionExit), OnCollision>) m |= HOOK_COLLISION_EXIT;
        return m;
    } else {
        return 0;
    }
}

template <class T> TypeInfo MakeTypeInfo() {
    TypeInfo t;
    t.name = typeid(T).name();
    t.hooks = HookMaskOf<T>();
    if constexpr (std::is_base_of_v<Component, T>) {
        t.isComponent = true;
        t.fromComponent = [](Component* c) -> void* { return static_cast<T*>(c); };
        t.holds = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            t.create = []() -> Component* { return new T(); };
    } else if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
        t.createStruct = []() -> void* { return new T(); };
        t.destroyStruct = [](void* p) { delete static_cast<T*>(p); };
    }
    if constexpr (requires(Reflector<T> & r) { T::Reflect(r); }) {
        t.reflect = [](TypeInfo& info) {
            Reflector<T> r(info);
            T::Reflect(r);
        };
    }
    return t;
}

} // namespace es::detail
