// GameObject: a named node of the scene with a tag, a physics layer, an active flag, a Transform
// and components. It owns its components and its children. Lookups go depth first, a parent before
// its children, children in order.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace es {

class World;

class GameObject final : public Object {
public:
    // A loose object outside any world (a template); use World::CreateObject for a live one.
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform* transform() const { return _transform; }
    World* world() const { return _world; }
    // True for objects of a loaded template: no lifecycle calls ever reach them.
    bool IsInert() const { return _world == nullptr; }

    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }

    // ---- components
    template <class T> T* AddComponent() { return static_cast<T*>(AddComponent(TypeOf<T>())); }
    Component* AddComponent(const TypeInfo& type);
    template <class T> T* GetComponent() const;
    Component* GetComponent(const TypeInfo& type) const;
    template <class T> void GetComponents(std::vector<T*>& out) const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    // ---- children (ordered; same order as transform()->GetChild)
    int ChildCount() const { return static_cast<int>(_children.size()); }
    GameObject* Child(int index) const;
    GameObject* ChildByName(std::string_view childName) const;
    GameObject* Parent() const { return _parent; }
    const std::vector<std::unique_ptr<GameObject>>& Children() const { return _children; }

    // Visits this object and its descendants, depth first, a parent before its children.
    template <class F> void Walk(F&& f, bool includeInactive = true);

    // Calls the named message on every behaviour of this object that declares it; true if any did.
    bool SendMessage(std::string_view message);
    // As SendMessage, then on each ancestor in turn, stopping at the first object that handled it.
    bool SendMessageUpwards(std::string_view message);

    std::string DebugName() const override { return name; }
    // "Root/Child/This".
    std::string Path() const;

    // Changes whenever any object gains or loses a component, so a cache of what objects hold (such
    // as which of them listen to physics notices) knows when to look again.
    static uint64_t ComponentsVersion() { return s_componentsVersion; }

private:
    static inline uint64_t s_componentsVersion = 0;
    friend class Transform;
    friend class World;
    friend struct ObjectTree;

    Transform* _transform = nullptr;
    World* _world = nullptr;
    GameObject* _parent = nullptr;
    bool _activeSelf = true;
    bool _activeInHierarchy = false; // always false for inert objects
    std::vector<std::unique_ptr<Component>> _components;
    std::vector<std::unique_ptr<GameObject>> _children;
};

// Building loose (template) trees; only for objects outside any world.
struct ObjectTree {
    static void AppendChild(GameObject& parent, std::unique_ptr<GameObject> child);
    static std::vector<std::unique_ptr<GameObject>> TakeChildren(GameObject& parent);
    static void SetActiveSelf(GameObject& go, bool active);
};

// ---- templates ----------------------------------------------------------------------------------

// `c` as a T, or null. When both types are registered up to Component, the registered ancestry
// answers (it is the C++ one: registration checks each base, and the tests check that no
// registered base is skipped);
// otherwise a dynamic_cast the first time a component type is asked about T, a look at the type's
// remembered answers after that.
template <class T> T* ComponentAs(Component* c) {
    if constexpr (std::is_same_v<T, Component>) {
        return c;
    } else if constexpr (!std::is_base_of_v<Component, T>) {
        return dynamic_cast<T*>(c); // an interface beside the component hierarchy
    } else {
        const TypeInfo* type = c->TypeOrNull();
        if (!type) return dynamic_cast<T*>(c);
        const TypeInfo* asked = &TypeOf<T>();
        if (bool is; asked->registered && type->RegisteredAncestry(*asked, is))
            return is ? static_cast<T*>(c) : nullptr;
        for (const auto& [kind, is] : type->kinds)
            if (kind == asked) return is ? static_cast<T*>(c) : nullptr;
        T* t = dynamic_cast<T*>(c);
        type->kinds.emplace_back(asked, t != nullptr);
        return t;
    }
}

template <class T> T* GameObject::GetComponent() const {
    for (auto& c : _components)
        if (auto* t = ComponentAs<T>(c.get())) return t;
    return nullptr;
}

template <class T> void GameObject::GetComponents(std::vector<T*>& out) const {
    for (auto& c : _components)
        if (auto* t = ComponentAs<T>(c.get())) out.push_back(t);
}

template <class F> void GameObject::Walk(F&& f, bool includeInactive) {
    if (!includeInactive && !_activeSelf) return;
    f(this);
    for (size_t i = 0; i < _children.size(); ++i)
        _children[i]->Walk(f, includeInactive);
}

template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy && !IsInert()) return nullptr;
    if (!includeInactive && IsInert() && !_activeSelf) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (auto& c : _children)
        if (T* t = c->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !_activeSelf) return;
    GetComponents<T>(out);
    for (auto& c : _children)
        c->GetComponentsInChildren<T>(out, includeInactive);
}

template <class T> T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->_parent)
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
}

template <class T> T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const {
    return _gameObject->GetComponentInParent<T>();
}
template <class T> void Component::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    _gameObject->GetComponentsInChildren<T>(out, includeInactive);
}

} // namespace es
