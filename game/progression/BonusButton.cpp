/*
 * Ties one bonus to its button: the name and icon come from the bonus itself, while its active
 * state is asked of, and changed through, the bonus module by key. A bonus must be stored before
 * SetupUI, UpdateUI or UnlockBonus runs, since they read it directly.
 */
#include "game/progression/BonusButton.h"

#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frame/SingletonHandler.h"
#include "game/progression/Bonus.h"
#include "game/progression/BonusModule.h"

namespace Orvel {

void BonusButton::Reflect(es::Reflector<BonusButton>& r) {
    r.Field("bActivate", &BonusButton::bActivate).Required();
    r.Field("tName", &BonusButton::tName).Required();
    r.Field("iIcon", &BonusButton::iIcon).Required();
    r.Field("tActivate", &BonusButton::tActivate).Required();
}

void BonusButton::data(Bonus* bonus) {
    _data = bonus;
}

void BonusButton::SetupUI() {
    tName->text = _data->key;
    iIcon->sprite = _data->sprite;
}

void BonusButton::UpdateUI() {
    const bool active = SingletonHandler::Get<BonusModule>()->IsBonusActive(_data->key);
    tActivate->SetActive(active);
    bActivate->interactable = !active;
}

void BonusButton::UnlockBonus(int32_t persistence) {
    SingletonHandler::Get<BonusModule>()->UnlockBonus(_data->key, persistence);
    UpdateUI();
}

void BonusButton::Setup(Bonus* bonus) {
    // Stored first because SetupUI reads it. The active mark and the clickable state are left to
    // UpdateUI.
    data(bonus);
    SetupUI();
}

} // namespace Orvel
