// BonusMetalElement: the metal wall, a particle wall that travels with the player's character and
// destroys what it touches. At most one wall exists in the whole game, whichever bonus object made
// it: each activation replaces it with a new one under the current map, at the character, turned
// 90 degrees about the world's right axis. Deactivated, it goes.
#pragma once

#include "game/progression/Bonus.h"

#include "engine/core/Ref.h"

namespace es {
class GameObject;
}

namespace Orvel {

class BonusMetalElement : public Bonus {
public:
    static constexpr float WALL_PITCH = 90; // degrees about the world's right axis

    static inline es::Ref<es::GameObject> instanceWall; // the one wall placed
    es::Ref<es::GameObject> prefabMetalWall;            // its template (carries the MetalWall)

    void Activate() override;
    void Deactivate() override;

    static void Reflect(es::Reflector<BonusMetalElement>& r);
};

} // namespace Orvel
