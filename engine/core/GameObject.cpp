/*
 * Builds and tears down scene nodes and changes their components, active flags and loose child
 * lists. For an object in a world, activation and component changes also raise the world's scene
 * change count, and the world does the activation work. Messages go to an object's own behaviours
 * first and can then climb the parent chain.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Check.h"
#include "engine/core/Guard.h"
#include "engine/core/World.h"

namespace es {

GameObject::GameObject(std::string n) : name(std::move(n)) {
    auto t = std::unique_ptr<Transform>(new Transform());
    t->_gameObject = this;
    t->_type = &TypeOf<Transform>();
    _transform = t.get();
    // The Transform enters the list first, so the destructor, which pops from the back, destroys
    // it last.
    _components.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Children first, then components in reverse order (the Transform last).
    _children.clear();
    ++s_componentsVersion;
    while (!_components.empty())
        _components.pop_back();
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    if (!_world) return;
    ++_world->_sceneChanges;
    // A root counts as having an active parent. Under an inactive parent, switching this object on
    // changes only its own flag.
    bool parentActive = !_parent || _parent->_activeInHierarchy;
    if (active && parentActive)
        _world->OnHierarchyActivated(this);
    else if (!active && _activeInHierarchy)
        _world->OnHierarchyDeactivated(this, false);
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    ES_ASSERT(type.create,
              "AddComponent was given a type that cannot be created (abstract, or not a component): " +
                  type.name);
    ES_ASSERT(&type != &TypeOf<Transform>(), "an object already has its one Transform");
    std::unique_ptr<Component> c(type.create());
    c->_gameObject = this;
    c->_type = &type;
    Component* raw = c.get();
    _components.push_back(std::move(c));
    ++s_componentsVersion;
    if (_world) ++_world->_sceneChanges;
    // Activation comes last, when the component already has its owner and type and is in the list,
    // so code run by it can look the component up.
    if (_world && _activeInHierarchy) _world->ActivateComponent(raw);
    return raw;
}

Component* GameObject::GetComponent(const TypeInfo& type) const {
    for (auto& c : _components)
        if (c->_type && c->_type->IsA(type)) return c.get();
    return nullptr;
}

GameObject* GameObject::Child(int index) const {
    if (index < 0 || index >= static_cast<int>(_children.size())) return nullptr;
    return _children[index].get();
}

GameObject* GameObject::ChildByName(std::string_view childName) const {
    for (auto& c : _children)
        if (c->name == childName) return c.get();
    return nullptr;
}

bool GameObject::SendMessage(std::string_view message) {
    bool handled = false;
    // The loop uses an index and rereads the size because a handler may add components, which can
    // reallocate the vector; those added are reached too.
    for (size_t i = 0; i < _components.size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(_components[i].get());
        if (!b) continue;
        const TypeInfo* owner = nullptr;
        const MessageInfo* m = b->Type().FindMessage(message, &owner);
        if (!m) continue;
        // Set before the call, so a handler that throws still counts as handled and stops
        // SendMessageUpwards at this object.
        handled = true;
        Guarded(b, "message", [&] { m->call(owner->fromComponent(b)); });
    }
    return handled;
}

bool GameObject::SendMessageUpwards(std::string_view message) {
    for (GameObject* o = this; o; o = o->_parent)
        if (o->SendMessage(message)) return true;
    return false;
}

void ObjectTree::AppendChild(GameObject& parent, std::unique_ptr<GameObject> child) {
    ES_ASSERT(!parent._world && !child->_world, "ObjectTree builds loose trees only");
    child->_parent = &parent;
    parent._children.push_back(std::move(child));
}

std::vector<std::unique_ptr<GameObject>> ObjectTree::TakeChildren(GameObject& parent) {
    ES_ASSERT(!parent._world, "ObjectTree builds loose trees only");
    std::vector<std::unique_ptr<GameObject>> out;
    // The swap empties the parent's list and hands ownership to the caller; clearing each parent
    // pointer then leaves every child a root.
    out.swap(parent._children);
    for (auto& c : out)
        c->_parent = nullptr;
    return out;
}

void ObjectTree::SetActiveSelf(GameObject& go, bool active) {
    ES_ASSERT(!go._world, "ObjectTree builds loose trees only");
    go._activeSelf = active;
}

std::string GameObject::Path() const {
    return _parent ? _parent->Path() + "/" + name : name;
}

} // namespace es
