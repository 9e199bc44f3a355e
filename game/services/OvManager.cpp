/*
 * Brings the services up in one step: it publishes the root, loads the configuration and fills the
 * sub-service slots, then passes game reports on to analytics. The reports use analyticsManager
 * directly, so Awake must have run before the first one.
 */
#include "game/services/OvManager.h"

#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/InAppManager.h"
#include "game/services/NoInternetManager.h"
#include "game/services/OvDataManager.h"
#include "game/services/SettingManager.h"
#include "game/services/SoundManager.h"
#include "game/services/VibrationManager.h"

namespace Orvel::Ambit {

void OvManager::Reflect(es::Reflector<OvManager>& r) {
    r.Field("configPath", &OvManager::configPath);
}

// A reference that is already set wins, then a component found in the hierarchy; one is added only
// when both are missing.
template <class T> void OvManager::Attach(es::Ref<T>& slot) {
    if (!slot) slot = GetComponentInChildren<T>(true);
    if (!slot) slot = gameObject()->AddComponent<T>();
}

void OvManager::Awake() {
    // Set first, so that a sub-service added below can already reach the root.
    instance = this;
    AResourcesManager::Awake();
    ovConfig = LoadJson<OvConfig>(configPath);
    if (!ovConfig) ovConfig = std::make_shared<OvConfig>();
    Attach(dataManager);
    Attach(settingManager);
    Attach(soundManager);
    Attach(vibrationManager);
    Attach(adsManager);
    Attach(analyticsManager);
    Attach(inAppManager);
    Attach(noInternetManager);
}

const OvConfig& OvManager::Config() const {
    // Answers calls made before Awake; being static, it outlives the returned reference.
    static const OvConfig defaults;
    return ovConfig ? *ovConfig : defaults;
}

void OvManager::OnGameStarted(int level) {
    _level = level;
    analyticsManager->OnGameStarted(level);
}

void OvManager::OnGameFinished(bool levelComplete, int score) {
    analyticsManager->OnGameFinished(levelComplete, score);
}

} // namespace Orvel::Ambit
