/*
 * Keeps a particle wall on the player's character and turns its particle collisions into effects
 * on what was touched. LateUpdate places the wall, and OnParticleCollision reads the collision
 * events for one touched object and handles each collider on its own.
 */
#include "game/characters/MetalWall.h"

#include "game/characters/Enemy.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerCharacter.h"
#include "game/powers/FireBall.h"

#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scratch.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Rigidbody.h"

#include <vector>

namespace Orvel {

void MetalWall::Reflect(es::Reflector<MetalWall>&) {}

void MetalWall::Awake() {
    AProjectile::Awake();
    _particleSystem = GetComponent<es::ParticleSystem>();
    es::Scratch<es::ParticleCollisionEvent>::Reserve(es::ParticleSystem::PARTICLE_ROOM);
}

void MetalWall::LateUpdate() {
    // Done late in the frame, after the Update calls, so the wall takes the position the character
    // has by then.
    transform()->position(PLAYER->character->transform()->position());
}

void MetalWall::OnParticleCollision(es::GameObject* other) {
    // Objects with no body on themselves or a parent, such as plain scenery, are dropped before
    // any events are fetched.
    if (!other->GetComponentInParent<es::Rigidbody>()) return;
    es::Scratch<es::ParticleCollisionEvent> events;
    _particleSystem->GetCollisionEvents(other, *events);
    for (const es::ParticleCollisionEvent& e : events) {
        if (!e.colliderComponent) continue;
        es::GameObject* hit = e.colliderComponent->gameObject();
        if (auto* ball = hit->GetComponent<FireBall>()) ball->Extinguish();
        if (auto* enemy = hit->GetComponent<Enemy>()) {
            // Death comes first, so the impulse acts on the bodies as Die leaves them. Being an
            // impulse, it lifts light parts faster: 50 N*s gives 10 m/s to a 5 kg body.
            enemy->Die();
            es::Scratch<es::Rigidbody*> bodies;
            hit->GetComponentsInChildren(*bodies);
            for (es::Rigidbody* body : bodies)
                body->AddForce(es::Vec3(0, KILL_IMPULSE, 0), es::ForceMode::Impulse);
        }
    }
}

} // namespace Orvel
