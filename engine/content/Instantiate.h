// Instantiate: clones an object tree (a template or a live object) into the world. Only serialized
// state is copied: reflected fields, names, tags, layers, active flags and placements. References
// inside the cloned tree are remapped to the clone; references outside it are kept. The clone is
// fully built before its first Awake runs.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"

#include <memory>

namespace es {

struct CloneContext;

// A loose copy of `original` (no world, no lifecycle); `ctx` receives original -> clone.
std::unique_ptr<GameObject> CloneTree(const GameObject& original, CloneContext& ctx);

// Under `parent` (or as a root) with the original's local placement.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
// At a world position and rotation, under `parent` when given.
GameObject* Instantiate(const GameObject* original, Vec3 position, Quat rotation,
                        Transform* parent = nullptr);

namespace detail {
Component* InstantiateComponent(const Component* original, Transform* parent, const Vec3* position,
                                const Quat* rotation);
}

template <class T> T* Instantiate(const T* original, Transform* parent = nullptr) {
    if constexpr (std::is_same_v<T, GameObject>)
        return Instantiate(static_cast<const GameObject*>(original), parent);
    else
        return dynamic_cast<T*>(detail::InstantiateComponent(original, parent, nullptr, nullptr));
}
template <class T>
T* Instantiate(const T* original, Vec3 position, Quat rotation, Transform* parent = nullptr) {
    return dynamic_cast<T*>(detail::InstantiateComponent(original, parent, &position, &rotation));
}

} // namespace es
