// FireBreath: the flame thrower's jet. Besides putting out fire balls, it kills at once every
// living figure of the other side its flames reach; from fire skill level 4 an enemy it kills also
// burns.
#pragma once

#include "game/powers/AParticleProjectile.h"

namespace Orvel {

class FireBreath : public AParticleProjectile {
public:
    // Push (a velocity change, world units per second) given to the ragdoll of a figure it kills.
    static constexpr float KILL_FORCE = 200.0f;
    // Fire skill level from which an enemy it kills burns.
    static constexpr int BURN_LEVEL = 4;

    void OnParticleHit(es::GameObject* other) override;
};

} // namespace Orvel
