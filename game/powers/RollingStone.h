// RollingStone: a stone that a classic source fires. It rolls straight ahead from where its user
// faced, speeding up every physics step up to its speed limit, bounces off the scenery it runs
// into hard enough, and breaks on the first figure of the other side it hits. From a second after
// its launch it hurts figures of either side, its own user's included. It fades away 10 s after
// the launch.
//
// The template carries a dynamic Rigidbody and a solid collider on its own object.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/powers/AProjectile.h"

namespace es {
class GameObject;
class Rigidbody;
struct Collision;
} // namespace es

namespace Orvel {

class RollingStone : public AProjectile {
public:
    // Seconds from the launch until the stone fades away.
    static constexpr float FADE_LIFE_TIME = 10.0f;
    // Seconds from the launch until the stone leaves its user's side (layer 0: it hits anyone).
    static constexpr float SIDE_TIME = 1.0f;
    // Relative speed (units per second) from which a touch of the scenery turns the stone.
    static constexpr float BOUNCE_SPEED = 1.0f;

    float forwardForce = 10;            // acceleration along the rolling direction, units per second squared
    float maxSpeed = 10;                // speed limit, units per second
    es::Ref<es::GameObject> pfFxImpact; // created where the stone hits a figure

    void Awake() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const es::Collision& collision) override;
    // Rolls the way the stone faces; `target` is not used.
    void OnShoot(es::Transform* target) override;
    void DestroyBehaviour() override;

    // The rolling direction; zero until the launch.
    es::Vec3 direction() const { return _direction; }

    static void Reflect(es::Reflector<RollingStone>& r);

private:
    es::Vec3 _direction{0};
    es::Ref<es::Rigidbody> _rbProj;
};

} // namespace Orvel
