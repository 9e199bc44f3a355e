/*
 * Ties a joint's enabled lifetime to its registration in the physics world: enabling adds it,
 * disabling or destroying removes it. `_node` says whether it is registered, which is not the same
 * as built.
 */
#include "engine/physics/Joint.h"

#include "engine/content/Reflect.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsInternal.h"

namespace es {

using namespace physics_detail;

void Joint::Reflect(Reflector<Joint>& r) {
    r.Field("connectedBody", &Joint::connectedBody);
    r.Field("anchor", &Joint::anchor);
    r.Field("axis", &Joint::axis);
}

void CharacterJoint::Reflect(Reflector<CharacterJoint>& r) {
    r.Field("swingAxis", &CharacterJoint::swingAxis);
    r.Field("lowTwistLimit", &CharacterJoint::lowTwistLimit);
    r.Field("highTwistLimit", &CharacterJoint::highTwistLimit);
    r.Field("swing1Limit", &CharacterJoint::swing1Limit);
    r.Field("swing2Limit", &CharacterJoint::swing2Limit);
}

Joint::~Joint() {
    if (_node && _world) _world->impl().RemoveJoint(_node);
}

void Joint::OnEnable() {
    // Enabling a joint that already has its node must not register it twice.
    if (_node) return;
    _world = &gameObject()->world()->Service<PhysicsWorld>();
    _world->impl().AddJoint(*this);
}

void Joint::OnDisable() {
    if (_node) _world->impl().RemoveJoint(_node);
}

// A registered joint has no constraint until one is built.
bool Joint::IsBuilt() const {
    return _node && _node->constraint != nullptr;
}

} // namespace es
