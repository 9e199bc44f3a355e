// Ragdoll: switches a figure's limb bodies (the rigid bodies and colliders on the descendants of its
// object, not those on the object itself) between animated (kinematic, no gravity, not colliding)
// and physical (falling under gravity, colliding). Off from the figure's creation until its death.
#pragma once

#include "game/frame/OvBehaviour.h"

namespace es {
class Rigidbody;
}

namespace Orvel {

class Ragdoll : public OvBehaviour {
public:
    void EnableRagdoll(bool enable);
    // The first active limb body, depth first with parents before children; none when there is none.
    es::Rigidbody* GetFirstRigidbody() const;

    static void Reflect(es::Reflector<Ragdoll>& r);
};

} // namespace Orvel
