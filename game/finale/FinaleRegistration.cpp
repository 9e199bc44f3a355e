/*
 * Enters the finale's components and the two structs held in their lists into the type registry,
 * each under its C++ name without the enclosing class.
 */
#include "game/finale/FinaleRegistration.h"

#include "engine/core/TypeInfo.h"
#include "game/finale/EndManager.h"
#include "game/finale/EndProjectile.h"
#include "game/finale/EnergyWave.h"
#include "game/finale/SpotEnd.h"
#include "game/finale/WallEndManager.h"
#include "game/finale/Wall_End.h"

namespace Orvel {

// Each struct goes in just ahead of the component whose list holds it; the components name
// OvBehaviour, their base class, as second type argument.
void RegisterFinaleTypes() {
    es::RegisterStruct<EndManager::StructFX>("StructFX");
    es::RegisterComponent<EndManager, OvBehaviour>("EndManager");
    es::RegisterComponent<EndProjectile, OvBehaviour>("EndProjectile");
    es::RegisterStruct<EnergyWave::StructWave>("StructWave");
    es::RegisterComponent<EnergyWave, OvBehaviour>("EnergyWave");
    es::RegisterComponent<SpotEnd, OvBehaviour>("SpotEnd");
    es::RegisterComponent<Wall_End, OvBehaviour>("Wall_End");
    es::RegisterComponent<WallEndManager, OvBehaviour>("WallEndManager");
}

} // namespace Orvel
