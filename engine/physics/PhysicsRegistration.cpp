/*
 * Registers the physics components and the surface material with the type registry, giving each
 * its name and each component its base type.
 */
#include "engine/physics/PhysicsRegistration.h"

#include "engine/core/TypeInfo.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"

namespace es {

// Collider and Joint are registered ahead of the types that name them as base; keep that order
// when adding a type.
void RegisterPhysicsTypes() {
    RegisterComponent<Collider, Behaviour>("Collider");
    RegisterComponent<Joint, Behaviour>("Joint");
    RegisterComponent<CharacterJoint, Joint>("CharacterJoint");
    RegisterComponent<FixedJoint, Joint>("FixedJoint");
    RegisterComponent<MeshCollider, Collider>("MeshCollider");
    RegisterStruct<PhysicMaterial>("PhysicMaterial");
    RegisterComponent<BoxCollider, Collider>("BoxCollider");
    RegisterComponent<SphereCollider, Collider>("SphereCollider");
    RegisterComponent<CapsuleCollider, Collider>("CapsuleCollider");
    RegisterComponent<Rigidbody, Behaviour>("Rigidbody");
}

} // namespace es
