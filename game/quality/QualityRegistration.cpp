/*
 * Makes ManagerQualitySetting known to the engine as a component based on OvBehaviour.
 */
#include "game/quality/QualityRegistration.h"

#include "engine/core/TypeInfo.h"
#include "game/quality/ManagerQualitySetting.h"

namespace Orvel {

void RegisterQualityTypes() {
    es::RegisterComponent<ManagerQualitySetting, OvBehaviour>("ManagerQualitySetting");
}

} // namespace Orvel
