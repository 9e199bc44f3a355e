/*
 * Routes trigger and collision contacts into one check that kills the Character found on the
 * touching object.
 */
#include "game/levels/KillZone.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "game/characters/Character.h"

namespace Orvel {

void KillZone::OnTriggerEnter(es::Collider* other) {
    Kill(other->gameObject());
}

void KillZone::OnCollisionEnter(const es::Collision& collision) {
    Kill(collision.gameObject);
}

void KillZone::Kill(es::GameObject* go) {
    if (!go) return;
    auto* character = go->GetComponent<Character>();
    // A figure can touch several times; the IsDead() test keeps Die() from being called again.
    if (character && !character->IsDead()) character->Die();
}

} // namespace Orvel
