/*
 * Extends the jet's hit handling with a kill, after the base has dealt with fire balls.
 */
#include "game/powers/FireBreath.h"

#include "engine/core/GameObject.h"
#include "game/characters/Enemy.h"
#include "game/frame/DataManager.h"

namespace Orvel {

void FireBreath::OnParticleHit(es::GameObject* other) {
    AParticleProjectile::OnParticleHit(other);
    Character* character = other->GetComponentInParent<Character>();
    // Flames can touch the same figure on many frames; this check keeps it from being killed
    // again.
    if (!character || character->IsDead()) return;
    character->DieFrom(transform()->position(), KILL_FORCE);
    auto* enemy = dynamic_cast<Enemy*>(character);
    if (enemy && DATAMANAGER->GetSkillLevel(PowerTypeName(powerType)) >= BURN_LEVEL) enemy->Burn();
}

} // namespace Orvel
