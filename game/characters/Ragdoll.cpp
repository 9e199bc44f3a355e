/*
 * Searches from the object's children instead of the object, so the figure's own body and collider
 * are left alone by the switch and by the lookup.
 */
#include "game/characters/Ragdoll.h"

#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <vector>

namespace Orvel {

void Ragdoll::Reflect(es::Reflector<Ragdoll>&) {}

void Ragdoll::EnableRagdoll(bool enable) {
    std::vector<es::Rigidbody*> bodies;
    std::vector<es::Collider*> colliders;
    for (auto& child : gameObject()->Children()) {
        child->GetComponentsInChildren(bodies);
        child->GetComponentsInChildren(colliders);
    }
    for (auto* rb : bodies) {
        rb->velocity(es::V3::zero);
        rb->isKinematic(!enable);
        rb->useGravity(enable);
    }
    for (auto* c : colliders)
        c->enabled(enable);
}

es::Rigidbody* Ragdoll::GetFirstRigidbody() const {
    for (auto& child : gameObject()->Children())
        if (auto* rb = child->GetComponentInChildren<es::Rigidbody>()) return rb;
    // A null result is normal for a figure without limb bodies, so callers must check for it.
    return nullptr;
}

} // namespace Orvel
