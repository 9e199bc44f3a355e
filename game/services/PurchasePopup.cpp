/*
 * Shows and hides the popup by switching its whole object. The object's active flag is the only
 * record of being shown, so there is no second state to keep in step.
 */
#include "game/services/PurchasePopup.h"

#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace Orvel::Ambit {

void PurchasePopup::Reflect(es::Reflector<PurchasePopup>& r) {
    r.Field("bConfirm", &PurchasePopup::bConfirm);
    r.Field("bCancel", &PurchasePopup::bCancel);
}

void PurchasePopup::Show(bool shown) {
    if (gameObject()->activeSelf() != shown) gameObject()->SetActive(shown);
}

bool PurchasePopup::IsShown() const {
    return gameObject()->activeSelf();
}

} // namespace Orvel::Ambit
