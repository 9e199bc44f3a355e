// StoredPowerAnimation: beside a power source, an effect that hangs over the character while it
// holds the power. One effect is tracked for the whole game: the one created last.
#pragma once

#include "engine/core/Ref.h"
#include "game/frame/OvBehaviour.h"

namespace es {
class GameObject;
}

namespace Orvel {

class Character;

class StoredPowerAnimation : public OvBehaviour {
public:
    // The stored-power effect created last, or empty (shared by every source).
    static inline es::Ref<es::GameObject> instanceFxStored;

    es::Ref<es::GameObject> pfFxStored; // the effect template

    // Creates the effect a unit above `user`, as its child (a previous effect stays, untracked).
    void OnReload(Character* user);
    // Destroys the tracked effect, if any.
    void OnAmmoEmpty();

    static void Reflect(es::Reflector<StoredPowerAnimation>& r);
};

} // namespace Orvel
