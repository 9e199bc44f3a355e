// CurvedProjectile: a thrown projectile that flies an arc in a fixed time (1 / projectileSpeed
// seconds, whatever the distance). Homing, it follows its target to the end of the flight; not
// homing, it lands where the target stood at the launch, with a flat shadow on the landing point
// that grows as it comes down. It spins by a random torque, hurts the first figure of the other
// side it touches (a lightning ball shields), and ends with its impact effect. Hitting scenery
// early makes it drop, lie for a while and vanish; hitting it in the last tenth of the flight ends
// it as a landing.
//
// The template carries a Rigidbody (gravity is switched off at the launch) and a collider.
#pragma once

#include "engine/core/Ref.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Tween.h"
#include "game/powers/AProjectile.h"

namespace es {
class GameObject;
class Rigidbody;
class Transform;
struct Collision;
} // namespace es

namespace Orvel {

class CurvedProjectile : public AProjectile {
public:
    // Seconds a dropped projectile lies before it goes.
    static constexpr float DROP_LIFE_TIME = 3.0f;
    // Seconds the projectile takes to grow out of the hand.
    static constexpr float GROW_TIME = 0.5f;

    es::Ref<es::GameObject> pfFxImpact; // effect at the end of the flight; may be empty
    es::Ref<es::Transform> tFakeShadow; // flat shadow shown at the landing point; may be empty
    es::AnimationCurve curve;           // arc shape of the homing flight over [0, 1]
    float projectileHeight = 2;         // world units: height of the arc
    float projectileSpeed = 1;          // flights per second
    float randomTorque = 0;             // bound of each component of the launch spin (radians/s)
    bool isHomingTarget = false;        // follow the target, or land where it stood at the launch

    void Awake() override;
    void Start() override;
    void OnShoot(es::Transform* target) override;
    void DestroyBehaviour() override;
    void OnCollisionEnter(const es::Collision& collision) override;

    // The running non-homing flight (none before the launch or for a homing one).
    const es::Tween& jump() const { return _jump; }

    static void Reflect(es::Reflector<CurvedProjectile>& r);

private:
    void Launch();
    void PlaceShadow(es::Vec3 landing);

    es::Ref<es::Transform> _target;
    es::Ref<es::Rigidbody> _rbProj;
    es::Tween _jump;
};

} // namespace Orvel
