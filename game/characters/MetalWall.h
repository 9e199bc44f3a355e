// MetalWall: the protective wall of the metal bonus, a particle system that travels with the player's
// character (its position only; it keeps its own rotation). Every enemy one of its particles touches
// dies at once and is thrown upwards; every fire ball it touches is put out, whoever shot it.
//
// The template carries a ParticleSystem on the wall's own object with world collision, collision
// messages and triggers included (fire balls are trigger volumes).
#pragma once

#include "game/powers/AProjectile.h"

#include "engine/core/Ref.h"

namespace es {
class GameObject;
class ParticleSystem;
} // namespace es

namespace Orvel {

class MetalWall : public AProjectile {
public:
    // Upward impulse (N*s) given to every body of an enemy the wall kills.
    static constexpr float KILL_IMPULSE = 50.0f;

    void Awake() override;
    void LateUpdate() override;
    void OnParticleCollision(es::GameObject* other) override;

    es::ParticleSystem* particleSystem() const { return _particleSystem.Get(); }

    static void Reflect(es::Reflector<MetalWall>& r);

private:
    es::Ref<es::ParticleSystem> _particleSystem; // on the same object, found at creation
};

} // namespace Orvel
