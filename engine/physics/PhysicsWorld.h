// PhysicsWorld: the world service that runs Bullet. It steps once per fixed step (Stage::Physics)
// with Time::fixedDeltaTime and the project's gravity. Order inside a step: kinematic bodies and
// moved static colliders are synced from their transforms (a dynamic body whose transform game code
// changed is teleported), pending moves and velocity changes are applied, Bullet steps once by
// exactly fixedDeltaTime, dynamic bodies write their transforms back, then trigger and collision
// notices are delivered (snapshot first, so a notice may destroy or deactivate anything).
//
// Queries see the world as of the last step (plus colliders added since). Their results are ordered
// by distance (from the sphere's centre to the collider, or along the ray), then creation order.
#pragma once

#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsTypes.h"

#include <limits>
#include <memory>
#include <vector>

namespace es {

class Collider;

class PhysicsWorld : public WorldService {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;

    // One step of `dt` seconds (the stage passes Time::fixedDeltaTime).
    void Step(float dt);

    Vec3 gravity() const;
    void gravity(Vec3 g);

    // Colliders touching the sphere; returns how many were written (the nearest `capacity`).
    int OverlapSphereNonAlloc(Vec3 centre, float radius, Collider** results, int capacity,
                              LayerMask mask = LayerMask::Everything(),
                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    std::vector<Collider*>
    OverlapSphere(Vec3 centre, float radius, LayerMask mask = LayerMask::Everything(),
                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The same, nearest first, into `out` (emptied first): a kept list allocates only to grow.
    void OverlapSphere(Vec3 centre, float radius, std::vector<Collider*>& out,
                       LayerMask mask = LayerMask::Everything(),
                       QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Nearest hit along the ray; an infinite distance is clamped to MAX_RAY_DISTANCE.
    bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit,
                 float maxDistance = std::numeric_limits<float>::infinity(),
                 LayerMask mask = DefaultRaycastLayers,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every hit along the ray, nearest first (one per collider).
    std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction,
                                       float maxDistance = std::numeric_limits<float>::infinity(),
                                       LayerMask mask = DefaultRaycastLayers,
                                       QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    static constexpr float MAX_RAY_DISTANCE = 100000.0f; // metres

    // For tests and tools.
    int BodyCount() const;
    int ColliderCount() const;
    int JointCount() const;
    int StepCount() const;

    struct Impl; // engine/physics/PhysicsInternal.h
    Impl& impl() { return *_impl; }

private:
    std::unique_ptr<Impl> _impl;
    World::StageId _stage = 0;
};

} // namespace es
