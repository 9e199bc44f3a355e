/*
 * Turns a remembered network answer into the visibility of a panel. CheckInternet refreshes the
 * answer when it is due and sets _panelShown, which SyncPanel carries over to the panel's object.
 * HidePanel resets only that flag, so the remembered answer and its timing survive.
 */
#include "game/services/NoInternetManager.h"

#include "engine/content/Instantiate.h"
#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/NetworkState.h"
#include "engine/ui/Canvas.h"
#include "game/services/OvDataManager.h"
#include "game/services/OvManager.h"

namespace Orvel::Ambit {

void NoInternetManager::Reflect(es::Reflector<NoInternetManager>& r) {
    r.Field("prefabPanel", &NoInternetManager::prefabPanel);
}

void NoInternetManager::Awake() {
    OvBehaviour::Awake();
    if (!prefabPanel || _panel) return;
    _panel = es::Instantiate(prefabPanel.Get(), transform());
    SyncPanel();
}

void NoInternetManager::OnDestroyNotQuitting() {
    if (_panel) es::Destroy(_panel->gameObject());
}

void NoInternetManager::SyncPanel() {
    es::GameObject* panel = _panel ? _panel->gameObject() : nullptr;
    if (panel && panel->activeSelf() != _panelShown) panel->SetActive(_panelShown);
}

void NoInternetManager::CheckInternet() {
    OvManager& root = *OvManager::instance;
    const OvConfig& config = root.Config();
    // An empty _reachable forces the first question whatever the interval.
    if (!_reachable || es::Time::unscaledTime - _lastCheck >= config.internetCheckInterval) {
        _reachable = es::NetworkState::IsOnline();
        _lastCheck = es::Time::unscaledTime;
    }
    // Worked out on every call, even from a remembered answer, so removing ads hides the panel at
    // the next call without waiting for the interval.
    _panelShown = !*_reachable && root.dataManager->GetAdsShow();
    SyncPanel();
}

void NoInternetManager::HidePanel() {
    _panelShown = false;
    SyncPanel();
}

} // namespace Orvel::Ambit
