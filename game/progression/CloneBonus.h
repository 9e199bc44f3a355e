// CloneBonus: two clones of the player's character fight beside it, 1.5 units to either side and
// 3 units behind it along the world's forward axis; deactivated, every clone goes.
#pragma once

#include "engine/core/Math.h"
#include "game/progression/Bonus.h"

#include <array>

namespace Orvel {

class CloneBonus : public Bonus {
public:
    // World-axis offsets of the clones from the character.
    static constexpr std::array<es::Vec3, 2> OFFSETS{es::Vec3{1.5f, 0, -3}, es::Vec3{-1.5f, 0, -3}};

    void Activate() override;
    void Deactivate() override;
};

} // namespace Orvel
