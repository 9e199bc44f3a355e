/*
 * Switches one flag on the player, which other code reads for itself.
 */
#include "game/progression/BonusUpgradePower.h"

#include "game/frame/APlayer.h"

namespace Orvel {

void BonusUpgradePower::Activate() {
    PLAYER->upgradePower = true;
}

void BonusUpgradePower::Deactivate() {
    PLAYER->upgradePower = false;
}

} // namespace Orvel
