/*
 * Turns a shot into an instant area hit: the strike moves onto its target and electrocutes the
 * enemies around that point, all within the OnShoot call.
 */
#include "game/powers/LightingStrike.h"

#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Scratch.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/characters/Enemy.h"

namespace Orvel {

void LightingStrike::OnShoot(es::Transform* target) {
    if (target) Strike(target);
}

void LightingStrike::Strike(es::Transform* target) {
    const es::Vec3 at = target->position();
    transform()->position(at);
    // The mask is built once, on the first strike, and names the enemy layer whatever layer the
    // strike itself is on.
    static const es::LayerMask ENEMY = es::LayerMask::GetMask({"Enemy"});
    // Each enemy is asked once per collider; only its first electrocution acts.
    es::Scratch<es::Collider*> struck;
    // Trigger colliders count too, so an enemy that has nothing else is still found.
    es::Physics::OverlapSphere(at, strikeRadius, *struck, ENEMY, es::QueryTriggerInteraction::Collide);
    for (es::Collider* c : struck)
        if (auto* enemy = c->GetComponentInParent<Enemy>()) enemy->Electrocute();
}

void LightingStrike::Reflect(es::Reflector<LightingStrike>& r) {
    r.Field("strikeRadius", &LightingStrike::strikeRadius);
}

} // namespace Orvel
