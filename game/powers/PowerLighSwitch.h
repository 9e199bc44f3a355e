// PowerLighSwitch: the lightning ball around its user, 1 unit up, for as long as the power lasts.
// A user never gets a second ball, even from another source. While the ball runs the user moves
// faster by the thunder skill level (x1.5 per level) when the source carries an
// UpgradedProjectile; running empty restores the speed.
#pragma once

#include "game/powers/AJetPowerSource.h"

namespace Orvel {

class PowerLighSwitch : public AJetPowerSource {
public:
    // Speed gained per skill level, as a share of the user's speed.
    static constexpr float SPEED_PER_LEVEL = 0.5f;
    static constexpr float SPEED_PER_LEVEL_STEPS = 0.25f; // with the upgrade-steps switch

protected:
    es::Vec3 JetOffset() const override { return {0, 1, 0}; }
    bool HasJet(Character* user) const override;
    void BeforeJet(Character* user) override;
    void AfterJet(Character* user) override;
    void OnJetEmpty(Character* user) override;
};

} // namespace Orvel
