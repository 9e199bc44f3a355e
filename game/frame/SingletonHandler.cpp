/*
 * Keeps one live handler and a map from type to module. The templates in the header pass typeid(T)
 * to the methods here and cast the result back. A handler must have woken before modules are
 * added, as its creation step empties the map.
 */
#include "game/frame/SingletonHandler.h"

#include "engine/core/World.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Orvel {

std::string SingletonHandler::FullName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free; on failure the raw type
    // name is returned.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

void SingletonHandler::Awake() {
    OvBehaviour::Awake();
    if (INSTANCE && INSTANCE.Get() != this) {
        // Returns before touching INSTANCE, so the first handler keeps its modules.
        es::Destroy(gameObject());
        return;
    }
    INSTANCE = this;
    _modules.clear();
}

void SingletonHandler::AddModule(const std::type_info& type, es::Component* obj) {
    // An entry outlives its component, so a type stays taken even after its module was destroyed.
    ES_ASSERT(!_modules.contains(type),
              "SingletonHandler.Add: a module of type " + FullName(type) + " is already registered");
    _modules.emplace(type, es::Ref<es::Component>(obj));
}

es::Component* SingletonHandler::GetModule(const std::type_info& type) const {
    auto it = _modules.find(type);
    ES_ASSERT(it != _modules.end(),
              "SingletonHandler.Get: no module of type " + FullName(type) + " was registered");
    return it->second.Get();
}

es::Component* SingletonHandler::FindModule(const std::type_info& type) const {
    auto it = _modules.find(type);
    return it == _modules.end() ? nullptr : it->second.Get();
}

} // namespace Orvel
