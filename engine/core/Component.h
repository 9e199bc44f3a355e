// Component: a part attached to exactly one GameObject, which owns it.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

#include <string>
#include <string_view>
#include <vector>

namespace es {

class GameObject;
class Transform;
struct TypeInfo;

class Component : public Object {
public:
    ~Component() override;

    GameObject* gameObject() const { return _gameObject; }
    Transform* transform() const;
    const TypeInfo& Type() const { return *_type; }
    // The type this component was created as; null only for one built outside AddComponent.
    const TypeInfo* TypeOrNull() const { return _type; }

    // Lookups on the owning object (see GameObject).
    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;

    bool CompareTag(std::string_view tag) const;
    const std::string& name() const;

    std::string DebugName() const override;

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class World;
    GameObject* _gameObject = nullptr;
    const TypeInfo* _type = nullptr;
};

} // namespace es
