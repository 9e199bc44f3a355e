// PowerSourceSwitch: the flame thrower and the water cannon. The jet sits 1 unit up and 1.5
// units ahead of its bearer; starting it plays the element's loop sound and a heavy haptic.
#pragma once

#include "game/powers/AJetPowerSource.h"

namespace Orvel {

class PowerSourceSwitch : public AJetPowerSource {
public:
protected:
    es::Vec3 JetOffset() const override { return {0, 1, 1.5f}; }
    void AfterJet(Character* user) override;
};

} // namespace Orvel
