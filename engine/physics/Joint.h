// Joint: ties the Rigidbody on its own object to `connectedBody`. The joint is built from the two
// bodies' placements when both are in the world (its anchor frames are taken then), and rebuilt
// when either body comes back or changes; changing a field takes effect at the next rebuild
// (disable and enable the joint). The two jointed bodies do not collide with each other.
// A joint without a connected body is reported once and does nothing.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace es {

template <class T> class Reflector;
class Rigidbody;
class PhysicsWorld;
namespace physics_detail {
struct JointNode;
struct Access;
} // namespace physics_detail

class Joint : public Behaviour {
public:
    ~Joint() override;

    Ref<Rigidbody> connectedBody;
    Vec3 anchor{0};     // in this object's local space
    Vec3 axis{1, 0, 0}; // twist axis, this object's local space

    // True while the joint holds its two bodies.
    bool IsBuilt() const;

    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(Reflector<Joint>& r);

protected:
    Joint() = default;

private:
    friend struct physics_detail::Access;
    bool _warned = false;
    PhysicsWorld* _world = nullptr;
    physics_detail::JointNode* _node = nullptr;
};

// A ragdoll joint: twist about `axis` within [lowTwistLimit, highTwistLimit] and swing within
// swing1Limit (about swingAxis) and swing2Limit (about the third axis). Degrees.
class CharacterJoint : public Joint {
public:
    Vec3 swingAxis{0, 1, 0};
    float lowTwistLimit = -20;
    float highTwistLimit = 70;
    float swing1Limit = 40;
    float swing2Limit = 40;
    static void Reflect(Reflector<CharacterJoint>& r);
};

// Holds the two bodies in the relative placement they had when the joint was built.
class FixedJoint : public Joint {};

} // namespace es
