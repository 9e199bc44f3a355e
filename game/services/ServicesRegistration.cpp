/*
 * Enters the services' types in the type registry, each under the text name that content uses for
 * it. Changing a name breaks content that still holds the old one, and a new type of this folder
 * needs its own line here before content can name it.
 */
#include "game/services/ServicesRegistration.h"

#include "engine/core/TypeInfo.h"
#include "game/services/AdOverlay.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/InAppManager.h"
#include "game/services/NoInternetManager.h"
#include "game/services/OvConfig.h"
#include "game/services/OvDataManager.h"
#include "game/services/OvManager.h"
#include "game/services/PurchasePopup.h"
#include "game/services/SettingManager.h"
#include "game/services/SettingPopup.h"
#include "game/services/SoundManager.h"
#include "game/services/VibrationManager.h"

namespace Orvel {

void RegisterServicesTypes() {
    // The second type argument is the class's base and has to agree with its declaration:
    // SoundManager, for one, derives from AResourcesManager, so OvBehaviour would be wrong there.
    es::RegisterComponent<Ambit::AdOverlay, es::Behaviour>("AdOverlay");
    es::RegisterComponent<Ambit::AdsManager, OvBehaviour>("AdsManager");
    es::RegisterComponent<Ambit::AnalyticsManager, OvBehaviour>("AnalyticsManager");
    es::RegisterComponent<Ambit::InAppManager, OvBehaviour>("InAppManager");
    es::RegisterComponent<Ambit::NoInternetManager, OvBehaviour>("NoInternetManager");
    // Registered as a struct, with no base, because it is plain data read from JSON and not a
    // component.
    es::RegisterStruct<Ambit::OvConfig>("OvConfig");
    es::RegisterComponent<Ambit::OvDataManager, ADataManager>("OvDataManager");
    es::RegisterComponent<Ambit::OvManager, AResourcesManager>("OvManager");
    es::RegisterComponent<Ambit::PurchasePopup, es::Behaviour>("PurchasePopup");
    es::RegisterComponent<Ambit::SettingManager, OvBehaviour>("SettingManager");
    es::RegisterComponent<Ambit::SettingPopup, es::Behaviour>("SettingPopup");
    es::RegisterComponent<Ambit::SoundManager, AResourcesManager>("SoundManager");
    es::RegisterComponent<Ambit::VibrationManager, OvBehaviour>("VibrationManager");
}

} // namespace Orvel
