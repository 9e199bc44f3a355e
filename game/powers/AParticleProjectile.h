// AParticleProjectile: a jet of particles (flame thrower, water cannon) carried by its user. Its
// particles collide with every layer but its own (the user's, set by the source before the first
// frame), so a jet never touches its own side; whatever they hit gets the particle-hit notice. By
// itself it only puts out the fire balls it touches; FireBreath and WaterJet add their own effect.
// Ending it stops the emission and lets the last particles live out their lifetime.
//
// The template carries a ParticleSystem with collision and collision messages on, and triggers
// included (fire balls are trigger volumes).
#pragma once

#include "engine/core/Ref.h"
#include "game/powers/AProjectile.h"

namespace es {
class GameObject;
class ParticleSystem;
} // namespace es

namespace Orvel {

class AParticleProjectile : public AProjectile {
public:
    void Awake() override;
    void Start() override;
    void OnParticleCollision(es::GameObject* other) override;
    void DestroyBehaviour() override;

    // Particles of this jet hit `other` this frame (once per object per frame).
    virtual void OnParticleHit(es::GameObject* other);

    es::ParticleSystem* particleSystem() const { return _particleSystem.Get(); }

protected:
    es::Ref<es::ParticleSystem> _particleSystem; // on the same object, found at creation
};

} // namespace Orvel
