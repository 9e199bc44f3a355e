// LightingStrike: a bolt from the sky. Shot at a target, it jumps there and electrocutes every
// enemy with a collider within strikeRadius. It stays where it struck; its visible bolt is an
// effect that ends by itself.
#pragma once

#include "game/powers/AProjectile.h"

namespace Orvel {

class LightingStrike : public AProjectile {
public:
    float strikeRadius = 5; // world units

    void OnShoot(es::Transform* target) override;

    static void Reflect(es::Reflector<LightingStrike>& r);

private:
    void Strike(es::Transform* target);
};

} // namespace Orvel
