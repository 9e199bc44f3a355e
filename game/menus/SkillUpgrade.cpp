/*
 * Draws one element's ladder of level buttons from the saved skill level and raises that level
 * after a watched video. Awake collects the child buttons once; InitUpgradeButtons redraws them at
 * each enable and after each upgrade. The AbUpgradeSteps switch decides whether the offer sits on
 * a ladder button or on the separate step button.
 */
#include "game/menus/SkillUpgrade.h"

#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/frame/DataManager.h"
#include "game/frame/Game.h"
#include "game/menus/UiSkillUpgradeButton.h"
#include "game/services/AdsManager.h"
#include "game/services/OvManager.h"

namespace Orvel {

void SkillUpgrade::Reflect(es::Reflector<SkillUpgrade>& r) {
    r.Field("bUpgradeStep", &SkillUpgrade::bUpgradeStep);
    r.Field("powerType", &SkillUpgrade::powerType);
}

void SkillUpgrade::Awake() {
    OvBehaviour::Awake();
    std::vector<UiSkillUpgradeButton*> found;
    GetComponentsInChildren(found, true);
    // The order found becomes the level order, so the buttons must be found from level 0 upwards.
    _btUpgrades.assign(found.begin(), found.end());
    if (!bUpgradeStep) return;
    const bool steps = GAME->AbUpgradeSteps();
    bUpgradeStep->gameObject()->SetActive(steps);
    if (!steps) return;
    bUpgradeStep->onClick.AddListener(this, [this] {
        OVMANAGER->adsManager->ShowRewarded([self = es::Ref<SkillUpgrade>(this)](bool watched) {
            if (watched && self) self->UpgradePower();
        });
    });
}

void SkillUpgrade::OnEnable() {
    OvBehaviour::OnEnable();
    InitUpgradeButtons();
}

void SkillUpgrade::InitUpgradeButtons() {
    const int s = DATAMANAGER->GetSkillLevel(PowerTypeName(powerType));
    const bool steps = GAME->AbUpgradeSteps();
    for (size_t i = 0; i < _btUpgrades.size(); ++i) {
        UiSkillUpgradeButton* button = _btUpgrades[i].Get();
        if (!button) continue;
        const int level = static_cast<int>(i);
        // With five buttons and s = 2, levels 0 to 2 are owned, 3 is offered and 4 is locked; with
        // steps on, 3 is locked too.
        if (level <= s) {
            button->Enable(true);
        } else if (level == s + 1 && !steps) {
            // Enable makes the button unclickable, so it must come before ShowReward, which makes
            // it clickable again.
            button->Enable(true);
            button->ShowReward([this] { UpgradePower(); });
        } else {
            button->Enable(false);
        }
    }
    // Hides the step button at the top level: with five buttons, s = 4 fails 4 < 4. The cast to
    // int makes an empty row compare with -1 instead of a wrapped unsigned value.
    if (bUpgradeStep)
        bUpgradeStep->gameObject()->SetActive(steps && s < static_cast<int>(_btUpgrades.size()) - 1);
}

void SkillUpgrade::UpgradePower() {
    DATAMANAGER->UpgradeSkillLevel(PowerTypeName(powerType));
    InitUpgradeButtons();
}

} // namespace Orvel
