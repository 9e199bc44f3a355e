// Physics module: Bullet-backed rigid bodies, colliders, ragdoll joints, layer filtering from the
// project's collision matrix, trigger and collision notices, and sphere and ray queries.
//
// Game code adds a Rigidbody and colliders to objects (or names them in content) and reads notices
// through the Behaviour hooks OnTrigger* / OnCollision*. The free functions below query the running
// world's PhysicsWorld (World::Current()). Nothing of Bullet is visible here.
#pragma once

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Joint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <limits>
#include <vector>

namespace es::Physics {

int OverlapSphereNonAlloc(Vec3 centre, float radius, Collider** results, int capacity,
                          LayerMask mask = LayerMask::Everything(),
                          QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
std::vector<Collider*> OverlapSphere(Vec3 centre, float radius, LayerMask mask = LayerMask::Everything(),
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
void OverlapSphere(Vec3 centre, float radius, std::vector<Collider*>& out,
                   LayerMask mask = LayerMask::Everything(),
                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit,
             float maxDistance = std::numeric_limits<float>::infinity(),
             LayerMask mask = DefaultRaycastLayers,
             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
bool Raycast(Vec3 origin, Vec3 direction, float maxDistance = std::numeric_limits<float>::infinity(),
             LayerMask mask = DefaultRaycastLayers,
             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction,
                                   float maxDistance = std::numeric_limits<float>::infinity(),
                                   LayerMask mask = DefaultRaycastLayers,
                                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
Vec3 gravity();

} // namespace es::Physics
