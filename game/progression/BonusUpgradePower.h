// BonusUpgradePower: while it is active the player's upgraded-power flag is on, and every power
// source that has an upgraded projectile switches to it at its next use (for the rest of that
// source's life, which ends with the level).
#pragma once

#include "game/progression/Bonus.h"

namespace Orvel {

class BonusUpgradePower : public Bonus {
public:
    void Activate() override;
    void Deactivate() override;
};

} // namespace Orvel
