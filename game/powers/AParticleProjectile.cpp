/*
 * Finds its particle system in Awake, limits what it collides with in Start, and passes engine
 * collision messages on to OnParticleHit, which derived jets extend.
 */
#include "game/powers/AParticleProjectile.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"
#include "game/powers/FireBall.h"

namespace Orvel {

void AParticleProjectile::Awake() {
    AProjectile::Awake();
    _particleSystem = GetComponent<es::ParticleSystem>();
}

void AParticleProjectile::Start() {
    // The source has set the layer tree to the user's by now: every layer but that one.
    const int own = gameObject()->layer;
    // With own layer 8 the mask is 0xFFFFFEFF: bit 8 is clear and the rest are set.
    _particleSystem->collision.collidesWith = es::LayerMask(~(1u << static_cast<uint32_t>(own)));
}

void AParticleProjectile::OnParticleCollision(es::GameObject* other) {
    OnParticleHit(other);
}

void AParticleProjectile::OnParticleHit(es::GameObject* other) {
    if (auto* ball = other->GetComponentInParent<FireBall>()) ball->Extinguish();
}

void AParticleProjectile::DestroyBehaviour() {
    es::ParticleSystem* ps = _particleSystem.Get();
    ps->Stop(true);
    // The object must outlast its longest-lived particle, since destroying it at once would cut
    // off those still in flight.
    es::Destroy(gameObject(), ps->startLifetime.Max());
}

} // namespace Orvel
