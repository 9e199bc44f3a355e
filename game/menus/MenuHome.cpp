/*
 * Wires the home screen's buttons once in Awake and keeps what can change up to date afterwards:
 * the level label each time the screen is enabled, the ad removal button and the internet check
 * every frame. Leaving the screen stops the check and closes its panel.
 */
#include "game/menus/MenuHome.h"

#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/frame/DataManager.h"
#include "game/frame/Game.h"
#include "game/menus/MenuUpgrade.h"
#include "game/progression/BonusMenu.h"
#include "game/services/InAppManager.h"
#include "game/services/NoInternetManager.h"
#include "game/services/OvDataManager.h"
#include "game/services/OvManager.h"
#include "game/services/SettingManager.h"

namespace Orvel {

void MenuHome::Reflect(es::Reflector<MenuHome>& r) {
    r.Field("bPlay", &MenuHome::bPlay);
    r.Field("bSetting", &MenuHome::bSetting);
    r.Field("bRemoveAds", &MenuHome::bRemoveAds);
    r.Field("bonusMenu", &MenuHome::bonusMenu);
    r.Field("bUpgradeMenu", &MenuHome::bUpgradeMenu);
    r.Field("tLevel", &MenuHome::tLevel);
}

void MenuHome::Awake() {
    AMenu::Awake();
    if (bPlay)
        bPlay->onClick.AddListener(this,
                                   [] { ShowInterstitialThen([] { GAME->state(Game::States::Playing); }); });
    if (bSetting) bSetting->onClick.AddListener(this, [] { OVMANAGER->settingManager->Show(); });
    if (bRemoveAds)
        bRemoveAds->onClick.AddListener(this, [] { OVMANAGER->inAppManager->BuyProductIDAdsRemove(); });
    if (bUpgradeMenu) {
        Game& game = *GAME;
        // Either variant is enough to show the button; with neither on it stays hidden and has no
        // action.
        bUpgradeMenu->gameObject()->SetActive(game.AbUpgradedPowers() || game.AbUpgradeSteps());
        if (game.AbUpgradedPowers())
            bUpgradeMenu->onClick.AddListener(this, [] { GAME->menuUpgrade->Display(); });
        if (game.AbUpgradeSteps()) {
            // The step-by-step variant replaces the upgrade screen with its own.
            bUpgradeMenu->onClick.RemoveAllListeners();
            // Added after the removal, so with both variants on a click opens only menuUpgradeBis.
            bUpgradeMenu->onClick.AddListener(this, [] { GAME->menuUpgradeBis->Display(); });
        }
    }
}

void MenuHome::OnEnable() {
    AMenu::OnEnable();
    // Set here rather than in Awake, because the level number can change between two visits.
    if (tLevel) tLevel->text = "LEVEL " + std::to_string(DATAMANAGER->GetLevel());
}

void MenuHome::Update() {
    if (!bRemoveAds) return;
    const Ambit::OvManager& services = *OVMANAGER;
    // The offer needs both a configured product and the ads flag still on; once either fails, the
    // button disappears on the next frame.
    bool sold = !services.Config().InAppRemoveAds.empty() && services.dataManager->GetAdsShow();
    es::GameObject* go = bRemoveAds->gameObject();
    // Touches the active flag only when it differs from the wanted state.
    if (go->activeSelf() != sold) go->SetActive(sold);
}

// Tests both pointers before use, so the screen can be disabled when the services are not there.
void MenuHome::OnDisable() {
    // The no-internet panel belongs to this screen: it never covers a level.
    if (OVMANAGER && OVMANAGER->noInternetManager) OVMANAGER->noInternetManager->HidePanel();
}

void MenuHome::LateUpdate() {
    OVMANAGER->noInternetManager->CheckInternet();
}

} // namespace Orvel
