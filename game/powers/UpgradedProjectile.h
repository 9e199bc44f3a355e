// UpgradedProjectile: beside a power source, the projectile templates it fires at each skill level
// of its element (entry 0 at level 0, ...). A level beyond the list fires the last entry.
#pragma once

#include "engine/core/Ref.h"
#include "game/frame/OvBehaviour.h"

#include <vector>

namespace Orvel {

class AProjectile;

class UpgradedProjectile : public OvBehaviour {
public:
    std::vector<es::Ref<AProjectile>> projectiles;               // one per skill level, in level order
    std::vector<es::Ref<AProjectile>> abUpgradeStepsProjectiles; // the same with the upgrade-steps switch on

    // The entry at `index`; the last one at or beyond the list's end (and the first one below 0);
    // none for an empty list.
    AProjectile* GetProjectile(int index) const;

    static void Reflect(es::Reflector<UpgradedProjectile>& r);
};

} // namespace Orvel
