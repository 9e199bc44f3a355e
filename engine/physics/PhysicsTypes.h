// Plain physics types shared by the components and the queries: force modes, the body constraint
// bits, the trigger choice of queries, hits, contact points and surface materials.
#pragma once

#include "engine/core/Layers.h"
#include "engine/core/Math.h"

#include <cstdint>

namespace es {

class Collider;
class Rigidbody;
class Transform;
template <class T> class Reflector;

// How AddForce / AddTorque read their vector; every change is applied at the next physics step.
enum class ForceMode {
    Force,         // newtons: dv = F * dt / mass
    Acceleration,  // m/s^2, mass ignored: dv = a * dt
    Impulse,       // N*s: dv = J / mass
    VelocityChange // m/s, mass ignored: dv = v
};

// Bits of Rigidbody::constraints: axes the solver may not move or turn the body along (world axes).
enum class RigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
constexpr bool HasAny(RigidbodyConstraints c, RigidbodyConstraints bits) {
    return (static_cast<uint32_t>(c) & static_cast<uint32_t>(bits)) != 0;
}

// Whether a query sees trigger colliders. UseGlobal behaves as Collide.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

// Friction and bounciness of a collider's surface (both 0..1; the pair uses the average of the
// two frictions and the larger bounciness).
struct PhysicMaterial {
    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;
    float bounciness = 0.0f;
    static void Reflect(Reflector<PhysicMaterial>& r);
};

struct RaycastHit {
    Vec3 point{0};
    Vec3 normal{0};
    float distance = 0; // metres from the ray's origin
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr; // the body the collider belongs to, or null for a static one
    Transform* transform = nullptr; // the body's transform, else the collider's
};

// Queries ignore the "Ignore Raycast" layer (2) unless asked for it.
inline constexpr LayerMask DefaultRaycastLayers{~(1u << 2)};

} // namespace es
