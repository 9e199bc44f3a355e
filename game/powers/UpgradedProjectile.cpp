/*
 * Picks a template by level from one of two lists; the game's switch is read at each call, so a
 * change applies from the next lookup.
 */
#include "game/powers/UpgradedProjectile.h"

#include "engine/content/Reflect.h"
#include "game/frame/Game.h"
#include "game/powers/AProjectile.h"

namespace Orvel {

AProjectile* UpgradedProjectile::GetProjectile(int index) const {
    const auto& list = GAME->AbUpgradeSteps() ? abUpgradeStepsProjectiles : projectiles;
    // Tested first, since back and front need a non-empty list.
    if (list.empty()) return nullptr;
    if (index >= static_cast<int>(list.size())) return list.back().Get();
    if (index < 0) return list.front().Get();
    return list[static_cast<size_t>(index)].Get();
}

void UpgradedProjectile::Reflect(es::Reflector<UpgradedProjectile>& r) {
    r.Field("projectiles", &UpgradedProjectile::projectiles);
    r.Field("abUpgradeStepsProjectiles", &UpgradedProjectile::abUpgradeStepsProjectiles);
}

} // namespace Orvel
