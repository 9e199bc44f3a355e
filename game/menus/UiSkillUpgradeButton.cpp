/*
 * Switches one level button between a passive look and an offer that asks for a rewarded video.
 * The button's interactable flag is the record of the offer: ShowReward sets it, Enable clears it
 * and offered reads it.
 */
#include "game/menus/UiSkillUpgradeButton.h"

#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/services/AdsManager.h"
#include "game/services/OvManager.h"

namespace Orvel {

void UiSkillUpgradeButton::Reflect(es::Reflector<UiSkillUpgradeButton>& r) {
    r.Field("iReward", &UiSkillUpgradeButton::iReward);
    r.Field("iLock", &UiSkillUpgradeButton::iLock).Required();
    r.Field("bSkill", &UiSkillUpgradeButton::bSkill).Required();
}

void UiSkillUpgradeButton::Enable(bool enable) {
    if (iReward) iReward->gameObject()->SetActive(false);
    bSkill->interactable = false;
    iLock->gameObject()->SetActive(!enable);
}

void UiSkillUpgradeButton::ShowReward(std::function<void()> onRewardWatched) {
    // A redraw can offer the same button again; without this, listeners would pile up and one
    // click would ask for several videos.
    bSkill->onClick.RemoveAllListeners();
    bSkill->onClick.AddListener(this, [this, onRewardWatched] {
        OVMANAGER->adsManager->ShowRewarded(
            [self = es::Ref<UiSkillUpgradeButton>(this), onRewardWatched](bool watched) {
                if (!watched || !self) return;
                // Cleared before the callback runs, because the callback may redraw the row and a
                // listener added there must survive.
                self->bSkill->onClick.RemoveAllListeners();
                onRewardWatched();
            });
    });
    if (iReward) iReward->gameObject()->SetActive(true);
    bSkill->interactable = true;
    iLock->gameObject()->SetActive(false);
}

bool UiSkillUpgradeButton::offered() const {
    return bSkill->interactable;
}

} // namespace Orvel
