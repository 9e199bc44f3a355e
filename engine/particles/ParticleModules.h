// The setting groups ("modules") of a ParticleSystem besides its main settings: emission, shape,
// colour/size/velocity over lifetime and world collision. Plain structs with defaults; the JSON
// layout is described at the top of ParticleSystem.h.
#pragma once

#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/core/TypeInfo.h"
#include "engine/particles/MinMaxCurve.h"

#include <vector>

namespace es {

enum class ParticleSystemSimulationSpace { Local, World };
enum class ParticleSystemShapeType { Cone, Sphere, Hemisphere, Box, Edge };
enum class ParticleSystemStopBehavior { StopEmittingAndClear, StopEmitting };

struct ParticleBurst {
    float time = 0;         // seconds into the system's cycle
    MinMaxCurve count{30};  // particles per firing (a range draws once per firing)
    int cycles = 1;         // firings per cycle; 0 = every `interval` for the rest of the cycle
    float interval = 0.01f; // seconds between firings (at least 0.01)
    static void Reflect(Reflector<ParticleBurst>& r);
};

struct EmissionModule {
    bool enabled = true;
    float rateOverTime = 10; // particles per second, >= 0
    std::vector<ParticleBurst> bursts;
    static void Reflect(Reflector<EmissionModule>& r);
};

// Where particles are born and which way they start moving, in the system's own frame (after the
// offset `position` and `rotation`):
//   Cone       a disc of `radius` in the xy plane; directions lean from +z by up to `angle` degrees
//              towards the rim (a point at the rim leans the full angle).
//   Sphere     inside a ball of `radius`, moving outwards.   Hemisphere  its z >= 0 half.
//   Box        inside a box of size `scale`, moving along +z.
//   Edge       on a line along x from -radius to +radius, moving along +y.
// radiusThickness: 1 fills the volume, 0 emits from the surface / rim only.
struct ShapeModule {
    bool enabled = true;
    ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
    float angle = 25;                // degrees, 0..90 (cone)
    float radius = 1;                // world units
    float radiusThickness = 1;       // 0..1
    Vec3 scale{1, 1, 1};             // box size
    Vec3 position{0, 0, 0};          // offset of the shape
    Vec3 rotation{0, 0, 0};          // Euler degrees of the shape
    float randomDirectionAmount = 0; // 0 = shape direction .. 1 = fully random direction
    static void Reflect(Reflector<ShapeModule>& r);
};

// Multiplies the start colour over the particle's life.
struct ColorOverLifetimeModule {
    bool enabled = false;
    std::vector<GradientKey> keys; // empty = white
    static void Reflect(Reflector<ColorOverLifetimeModule>& r);
};

// Multiplies the start size over the particle's life: by the curve `keys` when it has any, else
// linearly from `from` to `to`.
struct SizeOverLifetimeModule {
    bool enabled = false;
    std::vector<CurveKey> keys;
    float from = 1;
    float to = 0;
    static void Reflect(Reflector<SizeOverLifetimeModule>& r);
};

// A constant velocity added to each particle's own (units per second), in `space`.
struct VelocityOverLifetimeModule {
    bool enabled = false;
    Vec3 velocity{0, 0, 0};
    ParticleSystemSimulationSpace space = ParticleSystemSimulationSpace::Local;
    static void Reflect(Reflector<VelocityOverLifetimeModule>& r);
};

// Collision of particles with the physics world's colliders (triggers only with
// collidesWithTriggers: a jet that must reach trigger volumes, such as fire balls, turns it on; a
// trigger hit counts like any other). Each step a
// particle sweeps a sphere of radius size / 2 * radiusScale (a ray when that is 0) from its old to
// its new position; on a hit it is put back at the contact, its velocity is reflected along the
// normal (the normal part scaled by `bounce`, then all of it by 1 - dampen) and it loses
// lifetimeLoss of its start lifetime (1 kills it at once).
struct CollisionModule {
    bool enabled = false;
    LayerMask collidesWith = LayerMask::Everything();
    float bounce = 1;                  // 0 = no rebound .. 1 = elastic
    float dampen = 0;                  // 0..1 of the speed lost per hit
    float lifetimeLoss = 0;            // 0..1 of the start lifetime lost per hit
    float radiusScale = 1;             // collision radius as a fraction of the visible radius
    float minKillSpeed = 0;            // particles slower than this after a hit die (units per second)
    bool collidesWithTriggers = false; // trigger colliders stop particles and receive notices too
    // Deliver OnParticleCollision and keep collision events (see ParticleSystem::GetCollisionEvents).
    bool sendCollisionMessages = false;
    static void Reflect(Reflector<CollisionModule>& r);
};

} // namespace es
