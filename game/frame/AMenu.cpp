/*
 * Switches a screen's whole object on or off, by direct call or through the message names
 * registered here, and moves the follow-up action into the ads manager's interstitial request.
 */
#include "game/frame/AMenu.h"

#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "game/services/AdsManager.h"
#include "game/services/OvManager.h"

namespace Orvel {

void AMenu::Reflect(es::Reflector<AMenu>& r) {
    r.Message("Display", &AMenu::Display);
    r.Message("Hide", &AMenu::Hide);
}

void AMenu::Display() {
    gameObject()->SetActive(true);
}
void AMenu::Hide() {
    gameObject()->SetActive(false);
}

void AMenu::ShowInterstitialThen(std::function<void()> then) {
    OVMANAGER->adsManager->ShowInterstitial(std::move(then), -1.0f, false);
}

} // namespace Orvel
