// AllElementBonus: the player's character takes every element at once (it matches every power
// source of the level) and the in-game element buttons are hidden; deactivated, the character is
// back to no element and the buttons show again.
#pragma once

#include "game/progression/Bonus.h"

namespace Orvel {

class AllElementBonus : public Bonus {
public:
    void Activate() override;
    void Deactivate() override;
};

} // namespace Orvel
