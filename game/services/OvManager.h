// The publisher services root (sound effects, haptics, ads, analytics, settings, purchases,
// network check) as local stand-ins that behave like the real services on a desktop. The root
// finds each sub-service among its own object and descendants and adds any that is missing to its
// own object, so a scene needs only the root. It must be created before the game's components
// (first in the scene) so that their creation step finds `instance`.
#pragma once

#include "game/frame/AResourcesManager.h"
#include "game/services/OvConfig.h"

#include <memory>
#include <string>

namespace Orvel::Ambit {

class SoundManager;
class VibrationManager;
class AdsManager;
class AnalyticsManager;
class SettingManager;
class InAppManager;
class NoInternetManager;
class OvDataManager;

class OvManager : public AResourcesManager {
public:
    static inline es::Ref<OvManager> instance;

    std::string configPath = "Configs/OvConfig"; // scene setting: the configuration asset

    es::Ref<SoundManager> soundManager;
    es::Ref<VibrationManager> vibrationManager;
    es::Ref<AdsManager> adsManager;
    es::Ref<AnalyticsManager> analyticsManager;
    es::Ref<SettingManager> settingManager;
    es::Ref<InAppManager> inAppManager;
    es::Ref<NoInternetManager> noInternetManager;
    es::Ref<OvDataManager> dataManager;
    // Never null after the creation step (defaults when the asset is missing).
    std::shared_ptr<OvConfig> ovConfig;

    void Awake() override;

    // Game start and end reports.
    void OnGameStarted(int level);
    void OnGameFinished(bool levelComplete, int score);
    // The level of the last game start report; 0 before the first.
    int ReportedLevel() const { return _level; }

    const OvConfig& Config() const;

    static void Reflect(es::Reflector<OvManager>& r);

private:
    template <class T>
    void Attach(es::Ref<T>& slot);

    int _level = 0;
};

} // namespace Orvel::Ambit
