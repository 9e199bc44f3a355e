#include "game/services/NoInternetManager.h"

#include "engine/content/Reflect.h"
#include "engine/core/Time.h"
#include "game/services/OvDataManager.h"
#include "game/services/OvManager.h"

namespace Orvel::Ambit {

void NoInternetManager::Reflect(es::Reflector<NoInternetManager>&) {}
ES_REGISTER_COMPONENT(NoInternetManager, OvBehaviour)

void NoInternetManager::CheckInternet() {
    OvManager& root = *OvManager::instance;
    const OvConfig& config = root.Config();
    if (!_probe.Running() && es::Time::unscaledTime - _lastProbe >= config.internetCheckInterval) {
        _probe.Start(config.internetHost, config.internetPort, config.internetTimeout);
        _lastProbe = es::Time::unscaledTime;
    }
    if (auto answer = _probe.Poll(); answer && !_probe.Running()) {
        _reachable = answer;
    }
    if (!_reachable) return;
    _panelShown = !*_reachable && root.dataManager->GetAdsShow();
}

} // namespace Orvel::Ambit
