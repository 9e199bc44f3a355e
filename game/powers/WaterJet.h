// WaterJet: the water cannon's jet. It hurts nobody: every particle that hits a body pushes it
// along the particle's velocity (figures included), and fire balls it touches go out.
#pragma once

#include "game/powers/AParticleProjectile.h"

#include <vector>

namespace es {
struct ParticleCollisionEvent;
}

namespace Orvel {

class WaterJet : public AParticleProjectile {
public:
    float particleForce = 1; // newtons per unit of particle velocity, per particle hit

    // Out of line: the events' type is complete only in the source.
    WaterJet();
    ~WaterJet() override;

    void OnParticleHit(es::GameObject* other) override;

    static void Reflect(es::Reflector<WaterJet>& r);

private:
    std::vector<es::ParticleCollisionEvent> _events; // reused every hit
};

} // namespace Orvel
