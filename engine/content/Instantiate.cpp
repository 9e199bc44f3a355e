/*
 * Clones an object tree in two passes, then places it and hands it to a world. CloneStructure
 * builds the objects and components and records each original with its copy in ctx.map; CloneTree
 * copies field values only afterwards, when a reference to any part of the tree can find its
 * counterpart. Place sets the name and placement before the world adopts the clone.
 */
#include "engine/content/Instantiate.h"

#include "engine/content/Reflect.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Check.h"

namespace es {
namespace {

// Recurses through the children and appends every copied component except transforms to pairs, for
// the field pass in CloneTree.
std::unique_ptr<GameObject> CloneStructure(const GameObject& o, CloneContext& ctx,
                                           std::vector<std::pair<const Component*, Component*>>& pairs) {
    auto go = std::make_unique<GameObject>(o.name);
    go->tag = o.tag;
    go->layer = o.layer;
    ObjectTree::SetActiveSelf(*go, o.activeSelf());
    Transform* t = go->transform();
    t->localPosition(o.transform()->localPosition());
    t->localRotation(o.transform()->localRotation());
    t->localScale(o.transform()->localScale());
    ctx.map[&o] = go.get();
    ctx.map[o.transform()] = t;
    for (auto& c : o.Components()) {
        // The new object already has a transform, and its placement was copied above.
        if (c.get() == o.transform()) continue;
        const TypeInfo& type = c->Type();
        ES_ASSERT(type.create, "cannot clone a component of type " + type.name + " (it cannot be created)");
        Component* raw = go->AddComponent(type); // loose: no lifecycle
        ctx.map[c.get()] = raw;
        pairs.emplace_back(c.get(), raw);
    }
    for (auto& child : o.Children())
        ObjectTree::AppendChild(*go, CloneStructure(*child, ctx, pairs));
    return go;
}

} // namespace

std::unique_ptr<GameObject> CloneTree(const GameObject& original, CloneContext& ctx) {
    std::vector<std::pair<const Component*, Component*>> pairs;
    auto root = CloneStructure(original, ctx, pairs);
    for (auto& [src, dst] : pairs) {
        CloneFields(src->Type(), dst, src, ctx);
        // The enabled flag is carried over through its setter. The cast fits because dst was
        // created from the type of src.
        if (auto* sb = dynamic_cast<const Behaviour*>(src))
            static_cast<Behaviour*>(dst)->enabled(sb->enabled());
    }
    return root;
}

namespace {
// Null position or rotation keeps the original's local value. The world comes from the parent when
// there is one, otherwise the current world is used.
GameObject* Place(std::unique_ptr<GameObject> clone, Transform* parent, const Vec3* position,
                  const Quat* rotation) {
    World* w = parent ? parent->gameObject()->world() : World::Current();
    ES_ASSERT(w, "Instantiate needs a world (none is running, or the parent is a template object)");
    clone->name += "(Clone)";
    Transform* t = clone->transform();
    // Callers give world values, but the transform stores local ones. Under an unrotated, unscaled
    // parent at (10, 0, 0), world (12, 0, 0) becomes local (2, 0, 0).
    if (position) t->localPosition(parent ? parent->InverseTransformPoint(*position) : *position);
    if (rotation) t->localRotation(parent ? glm::inverse(parent->rotation()) * *rotation : *rotation);
    return w->Adopt(std::move(clone), parent, false);
}
} // namespace

GameObject* Instantiate(const GameObject* original, Transform* parent) {
    ES_ASSERT(original, "Instantiate was given no original (an empty reference?)");
    CloneContext ctx;
    return Place(CloneTree(*original, ctx), parent, nullptr, nullptr);
}

GameObject* Instantiate(const GameObject* original, Vec3 position, Quat rotation, Transform* parent) {
    ES_ASSERT(original, "Instantiate was given no original (an empty reference?)");
    CloneContext ctx;
    return Place(CloneTree(*original, ctx), parent, &position, &rotation);
}

namespace detail {
Component* InstantiateComponent(const Component* original, Transform* parent, const Vec3* position,
                                const Quat* rotation) {
    ES_ASSERT(original, "Instantiate was given no original (an empty reference?)");
    CloneContext ctx;
    // The component's whole object is cloned with its children, and the map then tells which new
    // component matches the original.
    auto clone = CloneTree(*original->gameObject(), ctx);
    Object* mapped = ctx.map.at(original);
    // Code that runs as the clone enters the world may destroy it, so the component is read back
    // through a Ref instead of the raw pointer.
    Ref<Object> keep(mapped);
    Place(std::move(clone), parent, position, rotation);
    return dynamic_cast<Component*>(keep.Get());
}
} // namespace detail

} // namespace es
