// FlyingPower: lifts its user into the air while the power is held: gravity off, the animator's
// "Fly" bool on and a rise of flyHeight over 1 s at the reload; back down at the empty notice.
// Using it only spends ammunition.
#pragma once

#include "game/powers/APowerSource.h"

namespace Orvel {

class FlyingPower : public APowerSource {
public:
    // Seconds of the rise.
    static constexpr float RISE_TIME = 1.0f;

    float flyHeight = 5; // world units the user rises

    void OnReload(Character* user) override;
    void OnAmmoEmpty() override;

    static void Reflect(es::Reflector<FlyingPower>& r);
};

} // namespace Orvel
