#include "game/powers/WaterJet.h"

#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Rigidbody.h"
#include "game/levels/ButtonActivable.h"

namespace Orvel {

WaterJet::WaterJet() {
    _events.reserve(es::ParticleSystem::PARTICLE_ROOM);
}
WaterJet::~WaterJet() = default;

void WaterJet::OnParticleHit(es::GameObject* other) {
    AParticleProjectile::OnParticleHit(other);
    if (other->IsDestroying()) return; // a fire ball just put out
    if (auto* body = other->GetComponentInParent<es::Rigidbody>()) {
        _particleSystem->GetCollisionEvents(other, _events);
        for (const es::ParticleCollisionEvent& e : _events)
            body->AddForce(e.velocity * particleForce, es::ForceMode::Force);
    }
    // The water presses a floor button it hits on the button's own collider.
    if (auto* button = other->GetComponent<ButtonActivable>()) button->ActiveButton();
}

void WaterJet::Reflect(es::Reflector<WaterJet>& r) {
    r.Field("particleForce", &WaterJet::particleForce);
}

} // namespace Orvel
