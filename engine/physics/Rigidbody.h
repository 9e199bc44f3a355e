// Rigidbody: makes its object's colliders (and those of children without a body of their own) one
// physical body moved by the physics world. Dynamic bodies are simulated and write their placement
// back after each step; kinematic bodies follow their transform, MovePosition and MoveRotation.
// Every velocity change asked for (AddForce ...) is kept and applied at the next step.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/physics/PhysicsTypes.h"

#include <cstdint>

namespace es {

class PhysicsWorld;
namespace physics_detail {
struct BodyNode;
struct Access;
} // namespace physics_detail

class Rigidbody : public Behaviour {
public:
    ~Rigidbody() override;

    // ---- settings (content fields of the same names)
    // Setters refuse values that are not finite or negative (logged with the path; the old value stays).
    float mass() const { return _mass; } // kg, > 0; a body with mass 0 is kept kinematic
    void mass(float kg);
    float drag() const { return _drag; } // 1/s: the speed loses drag * dt of itself per step
    void drag(float perSecond);
    float angularDrag() const { return _angularDrag; }
    void angularDrag(float perSecond);
    bool isKinematic() const { return _isKinematic; }
    void isKinematic(bool kinematic);
    bool useGravity() const { return _useGravity; }
    void useGravity(bool gravity);
    RigidbodyConstraints constraints() const { return _constraints; }
    void constraints(RigidbodyConstraints c);
    // m/s; caps how fast the solver pushes this body out of an overlap (default 10).
    float maxDepenetrationVelocity() const { return _maxDepenetrationVelocity; }
    void maxDepenetrationVelocity(float metresPerSecond);
    // When false, the body's colliders touch nothing and raise no notices.
    bool detectCollisions() const { return _detectCollisions; }
    void detectCollisions(bool detect);

    // ---- state
    Vec3 velocity() const; // m/s
    void velocity(Vec3 v);
    Vec3 angularVelocity() const; // radians/s, world axes
    void angularVelocity(Vec3 w);
    Vec3 position() const; // the body's placement as the physics world has it
    void position(Vec3 p); // teleports at once
    Quat rotation() const;
    void rotation(Quat q);
    Vec3 worldCenterOfMass() const;

    // Kinematic bodies move there during the next step (pushing what they meet); dynamic bodies are
    // placed there at the next step and keep their velocity.
    void MovePosition(Vec3 p);
    void MoveRotation(Quat q);

    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    void AddExplosionForce(float force, Vec3 centre, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    // World-space bounds of the body's colliders (zero-sized at the body when it has none).
    Bounds bounds() const;
    // The point of the colliders' bounds nearest to `p` (p itself when inside).
    Vec3 ClosestPointOnBounds(Vec3 p) const;
    // The point on the body's colliders nearest to `p` (p itself when inside one).
    Vec3 ClosestPoint(Vec3 p) const;

    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(Reflector<Rigidbody>& r);

private:
    friend struct physics_detail::Access;
    bool CheckFinite(Vec3 v, const char* what) const;
    void Apply();

    float _mass = 1;
    float _drag = 0;
    float _angularDrag = 0.05f;
    bool _isKinematic = false;
    bool _useGravity = true;
    RigidbodyConstraints _constraints = RigidbodyConstraints::None;
    float _maxDepenetrationVelocity = 10;
    bool _detectCollisions = true;

    // Waiting for the next step.
    Vec3 _force{0}, _torque{0};  // N, N*m (integrated over the step)
    Vec3 _deltaV{0}, _deltaW{0}; // m/s, rad/s
    Vec3 _angularImpulse{0};     // N*m*s, turned into rad/s with the inertia at the step
    Vec3 _movePosition{0};
    Quat _moveRotation{1, 0, 0, 0};
    bool _hasMovePosition = false, _hasMoveRotation = false;
    bool _pending = false; // something above waits for the next step
    bool _warnedMass = false;

    PhysicsWorld* _world = nullptr;
    physics_detail::BodyNode* _node = nullptr;
};

} // namespace es
