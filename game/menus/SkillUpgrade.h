// SkillUpgrade: one element's row on the skill upgrade screen, a ladder of level buttons (index i
// stands for skill level i, so n buttons run from level 0 to n - 1). Each time the row is shown it
// is drawn from the saved skill level s: buttons up to s owned, button s + 1 offered for one
// rewarded video, the rest locked. A watched video raises the saved level by one and redraws the row.
// With the upgrade-steps switch on, the row's single step button offers the next level instead.
#pragma once

#include "game/frame/OvBehaviour.h"
#include "game/frame/PowerType.h"

#include "engine/core/Ref.h"

#include <vector>

namespace es::ui {
class Button;
}

namespace Orvel {

class UiSkillUpgradeButton;

class SkillUpgrade : public OvBehaviour {
public:
    es::Ref<es::ui::Button> bUpgradeStep; // the upgrade-steps variant's single button; optional
    PowerType powerType = PowerType::Fire;

    const std::vector<es::Ref<UiSkillUpgradeButton>>& btUpgrades() const { return _btUpgrades; }

    void Awake() override;
    void OnEnable() override;

    void InitUpgradeButtons();
    // Raises the element's saved skill level by one, then redraws the row.
    void UpgradePower();

    static void Reflect(es::Reflector<SkillUpgrade>& r);

private:
    std::vector<es::Ref<UiSkillUpgradeButton>> _btUpgrades;
};

} // namespace Orvel
