// BonusPet: the companion creature. The first activation after a level rebuild creates it from its
// template under the current map (so the rebuild takes it); later ones show the same pet again.
// Either way it is put 2 units to the right (world axis) of the player's character. Deactivated, it
// is hidden.
#pragma once

#include "game/progression/Bonus.h"

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace es {
class GameObject;
}

namespace Orvel {

class BonusPet : public Bonus {
public:
    static constexpr es::Vec3 OFFSET{2, 0, 0}; // from the character, world axes

    es::Ref<es::GameObject> _prefab; // the pet's template

    es::GameObject* instance() const { return _instance.Get(); }

    void Activate() override;
    void Deactivate() override;

    static void Reflect(es::Reflector<BonusPet>& r);

private:
    es::Ref<es::GameObject> _instance; // the pet placed last
};

} // namespace Orvel
