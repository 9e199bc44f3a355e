// BonusTornado: two whirlwinds circle the player's character on opposite sides for the level
// (under the game's trash, so a rebuilt level takes them too); deactivated, both go.
#pragma once

#include "game/progression/Bonus.h"

#include "engine/core/Ref.h"

namespace Orvel {

class Tornado;

class BonusTornado : public Bonus {
public:
    es::Ref<Tornado> pfTornado; // the whirlwind template

    Tornado* tornadoInstance1() const { return _tornadoInstance1.Get(); }
    Tornado* tornadoInstance2() const { return _tornadoInstance2.Get(); }

    void Activate() override;
    void Deactivate() override;

    static void Reflect(es::Reflector<BonusTornado>& r);

private:
    es::Ref<Tornado> _tornadoInstance1;
    es::Ref<Tornado> _tornadoInstance2;
};

} // namespace Orvel
