/*
 * Binds each JSON key of the services' configuration to its struct field. The key strings are the
 * asset's format: after renaming one here, assets with the old key fall back to the default.
 */
#include "game/services/OvConfig.h"

#include "engine/content/Reflect.h"

namespace Orvel::Ambit {

void OvConfig::Reflect(es::Reflector<OvConfig>& r) {
    r.Field("InAppRemoveAds", &OvConfig::InAppRemoveAds);
    r.Field("interstitialInterval", &OvConfig::interstitialInterval);
    r.Field("interstitialMinLevel", &OvConfig::interstitialMinLevel);
    r.Field("interstitialDuration", &OvConfig::interstitialDuration);
    r.Field("rewardedAvailable", &OvConfig::rewardedAvailable);
    r.Field("rewardedDuration", &OvConfig::rewardedDuration);
    r.Field("internetCheckInterval", &OvConfig::internetCheckInterval);
    r.Field("analyticsMaxBytes", &OvConfig::analyticsMaxBytes);
}

} // namespace Orvel::Ambit
