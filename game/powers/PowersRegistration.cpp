#include "game/powers/PowersRegistration.h"

#include "engine/core/TypeInfo.h"
#include "game/powers/APowerSource.h"
#include "game/powers/AProjectile.h"
#include "game/powers/EffectSwitch.h"
#include "game/powers/FireBall.h"
#include "game/powers/PowerManager.h"
#include "game/powers/PowerSourceClassic.h"
#include "game/powers/ReloadAnimation.h"
#include "game/powers/StoredPowerAnimation.h"
#include "game/powers/UpgradedProjectile.h"

namespace Orvel {

void RegisterPowersTypes() {
    es::RegisterComponent<APowerSource, OvBehaviour>("APowerSource");
    es::RegisterComponent<AProjectile, OvBehaviour>("AProjectile");
    es::RegisterStruct<EffectSwitch::StructEffect>("StructEffect");
    es::RegisterComponent<EffectSwitch, OvBehaviour>("EffectSwitch");
    es::RegisterComponent<FireBall, AProjectile>("FireBall");
    es::RegisterComponent<PowerManager, OvBehaviour>("PowerManager");
    es::RegisterComponent<PowerSourceClassic, APowerSource>("PowerSourceClassic");
    es::RegisterComponent<ReloadAnimation, OvBehaviour>("ReloadAnimation");
    es::RegisterComponent<StoredPowerAnimation, OvBehaviour>("StoredPowerAnimation");
    es::RegisterComponent<UpgradedProjectile, OvBehaviour>("UpgradedProjectile");
}

} // namespace Orvel
