// AProjectile: the base of what a power source creates when it fires (fire balls, jets, thrown
// stones, lightning). A projectile is a template object with one component derived from it; the
// source creates it near its user, sets its layer tree to the user's layer (so it never hurts its
// own side) and launches it with OnShoot.
#pragma once

#include "game/frame/OvBehaviour.h"
#include "game/frame/PowerType.h"

namespace es {
class Transform;
}

namespace Orvel {

class AProjectile : public OvBehaviour {
public:
    PowerType powerType = PowerType::Fire;
    // Seconds. As a source's pfProjectile: the cooldown between two uses of the source and the
    // period of the jets' timed ammunition charge.
    float fireRate = 1.0f;

    ~AProjectile() override = 0;

    // Launches the projectile at `target` (may be none). Nothing in the base.
    virtual void OnShoot(es::Transform* target);
    // Ends the projectile; the base destroys its scene object (at the end of the frame).
    virtual void DestroyBehaviour();

    static void Reflect(es::Reflector<AProjectile>& r);
};

} // namespace Orvel
