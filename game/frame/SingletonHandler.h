// Registry of the optional feature modules (skins, bonuses) by type. Modules add themselves at the
// end of their creation step and are fetched with Get wherever they are needed. One handler lives
// for the whole run; a second one destroys its own object.
#pragma once

#include "engine/core/Check.h"
#include "engine/core/Component.h"
#include "game/frame/OvBehaviour.h"

#include <map>
#include <string>
#include <typeindex>
#include <typeinfo>

namespace Orvel {

class SingletonHandler : public OvBehaviour {
public:
    static inline es::Ref<SingletonHandler> INSTANCE;

    void Awake() override;

    // Registers `obj` under the full name of T; a missing `obj` is ignored. Registering a second
    // module of the same type is a caller error.
    template <class T> static void Add(T* obj);
    // The module registered as T (nullptr once it was destroyed). Asking for a type that never
    // registered is a caller error.
    template <class T> static T* Get();
    // As Get, for an optional module: nullptr when there is no handler or T never registered.
    template <class T> static T* Find();

    // Namespace-qualified name of a type ("Orvel::SkinModule").
    static std::string FullName(const std::type_info& type);

private:
    void AddModule(const std::type_info& type, es::Component* obj);
    es::Component* GetModule(const std::type_info& type) const;
    es::Component* FindModule(const std::type_info& type) const;

    // By type, not by name: a look-up is asked for every frame and forms no string.
    std::map<std::type_index, es::Ref<es::Component>> _modules;
};

template <class T> void SingletonHandler::Add(T* obj) {
    if (!obj) return;
    ES_ASSERT(INSTANCE, "SingletonHandler.Add was called before a SingletonHandler was created");
    INSTANCE->AddModule(typeid(T), obj);
}

template <class T> T* SingletonHandler::Get() {
    ES_ASSERT(INSTANCE, "SingletonHandler.Get was called with no SingletonHandler in the scene");
    return dynamic_cast<T*>(INSTANCE->GetModule(typeid(T)));
}

template <class T> T* SingletonHandler::Find() {
    if (!INSTANCE) return nullptr;
    return dynamic_cast<T*>(INSTANCE->FindModule(typeid(T)));
}

} // namespace Orvel
