// What a collision notice carries: the other side, the relative velocity and the contact points.
// The pointers are valid during the notice only; `collider` and friends are null in an exit notice
// when the other side was already destroyed.
#pragma once

#include "engine/core/Math.h"

#include <vector>

namespace es {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    Vec3 point{0};        // world space, midway between the two surfaces
    Vec3 normal{0};       // unit, pointing from the other collider towards this one
    float separation = 0; // metres; negative while the shapes overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct Collision {
    Collider* collider = nullptr;     // the other collider
    GameObject* gameObject = nullptr; // the other body's object, else the other collider's
    Rigidbody* rigidbody = nullptr;   // the other body, or null when static
    Transform* transform = nullptr;   // transform of gameObject
    Vec3 relativeVelocity{0};         // other's velocity minus this one's, m/s, before the step's impact
    std::vector<ContactPoint> contacts;
    int contactCount = 0;

    const ContactPoint& GetContact(int index) const;
};

} // namespace es
