/*
 * Ties each component type to its direct base class and to the string that content uses for it.
 * The calls run from base to derived: a base from this folder is registered ahead of the types
 * built on it, and OvBehaviour appears only as a base. The strings are written out by hand, so
 * renaming a class leaves its content name as it was, while changing a string breaks content that
 * still uses the old one.
 */
#include "game/powers/PowersRegistration.h"

#include "engine/core/TypeInfo.h"
#include "game/powers/AJetPowerSource.h"
#include "game/powers/AParticleProjectile.h"
#include "game/powers/APowerSource.h"
#include "game/powers/AProjectile.h"
#include "game/powers/CurvedProjectile.h"
#include "game/powers/EffectSwitch.h"
#include "game/powers/ElectricForceField.h"
#include "game/powers/FireBall.h"
#include "game/powers/FireBreath.h"
#include "game/powers/FlyingPower.h"
#include "game/powers/LightingBall.h"
#include "game/powers/LightingStrike.h"
#include "game/powers/PowerLighSwitch.h"
#include "game/powers/PowerManager.h"
#include "game/powers/PowerSourceClassic.h"
#include "game/powers/PowerSourceSwitch.h"
#include "game/powers/ReloadAnimation.h"
#include "game/powers/RockBoulder.h"
#include "game/powers/RollingStone.h"
#include "game/powers/StoredPowerAnimation.h"
#include "game/powers/Tornado.h"
#include "game/powers/UpgradedProjectile.h"
#include "game/powers/WaterJet.h"

namespace Orvel {

void RegisterPowersTypes() {
    es::RegisterComponent<APowerSource, OvBehaviour>("APowerSource");
    es::RegisterComponent<AProjectile, OvBehaviour>("AProjectile");
    // A plain struct with no base, named without its enclosing class, and registered just ahead of
    // the component that declares it.
    es::RegisterStruct<EffectSwitch::StructEffect>("StructEffect");
    es::RegisterComponent<EffectSwitch, OvBehaviour>("EffectSwitch");
    es::RegisterComponent<FireBall, AProjectile>("FireBall");
    es::RegisterComponent<PowerManager, OvBehaviour>("PowerManager");
    es::RegisterComponent<PowerSourceClassic, APowerSource>("PowerSourceClassic");
    es::RegisterComponent<ReloadAnimation, OvBehaviour>("ReloadAnimation");
    es::RegisterComponent<StoredPowerAnimation, OvBehaviour>("StoredPowerAnimation");
    es::RegisterComponent<UpgradedProjectile, OvBehaviour>("UpgradedProjectile");
    // The kinds of source and the projectiles of every element.
    es::RegisterComponent<AJetPowerSource, APowerSource>("AJetPowerSource");
    // The base given is the direct one, so the chain here runs PowerSourceSwitch, AJetPowerSource,
    // APowerSource, OvBehaviour.
    es::RegisterComponent<PowerSourceSwitch, AJetPowerSource>("PowerSourceSwitch");
    es::RegisterComponent<PowerLighSwitch, AJetPowerSource>("PowerLighSwitch");
    es::RegisterComponent<FlyingPower, APowerSource>("FlyingPower");
    es::RegisterComponent<AParticleProjectile, AProjectile>("AParticleProjectile");
    es::RegisterComponent<FireBreath, AParticleProjectile>("FireBreath");
    es::RegisterComponent<WaterJet, AParticleProjectile>("WaterJet");
    es::RegisterComponent<CurvedProjectile, AProjectile>("CurvedProjectile");
    es::RegisterComponent<LightingBall, AProjectile>("LightingBall");
    es::RegisterComponent<LightingStrike, AProjectile>("LightingStrike");
    es::RegisterComponent<ElectricForceField, OvBehaviour>("ElectricForceField");
    es::RegisterComponent<Tornado, AProjectile>("Tornado");
    // The boulder is a power source and not a projectile, because it throws its own rigid body
    // instead of creating something to launch; RollingStone below is a projectile.
    es::RegisterComponent<RockBoulder, APowerSource>("RockBoulder");
    es::RegisterComponent<RollingStone, AProjectile>("RollingStone");
}

} // namespace Orvel
