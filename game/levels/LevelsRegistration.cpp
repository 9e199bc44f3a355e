/*
 * Registers the level components under the names that content uses for them, each with its C++
 * base class. A changed string no longer matches content that uses the old name.
 */
#include "game/levels/LevelsRegistration.h"

#include "engine/core/TypeInfo.h"
#include "game/levels/ActivableElement.h"
#include "game/levels/ButtonActivable.h"
#include "game/levels/Cam.h"
#include "game/levels/Fade.h"
#include "game/levels/KillZone.h"
#include "game/levels/Map.h"
#include "game/levels/SampleMapStep.h"
#include "game/levels/SkyTint.h"
#include "game/levels/Spawner.h"
#include "game/levels/Step.h"
#include "game/levels/StepSystem.h"

namespace Orvel {

void RegisterLevelsTypes() {
    es::RegisterComponent<ActivableElement, OvBehaviour>("ActivableElement");
    es::RegisterComponent<ButtonActivable, OvBehaviour>("ButtonActivable");
    es::RegisterComponent<Cam, OvBehaviour>("Cam");
    es::RegisterComponent<Fade, OvBehaviour>("Fade");
    es::RegisterComponent<KillZone, OvBehaviour>("KillZone");
    // PowerMap is a plain struct held by value in Map's `PowerOnMap` list, so it is registered
    // without a component base.
    es::RegisterStruct<PowerMap>("PowerMap");
    es::RegisterComponent<Map, AMap>("Map");
    // Names Map as its base, not OvBehaviour, matching the class declaration; Map itself is
    // entered just before it.
    es::RegisterComponent<SampleMapStep, Map>("SampleMapStep");
    es::RegisterComponent<SkyTint, OvBehaviour>("SkyTint");
    es::RegisterComponent<Spawner, OvBehaviour>("Spawner");
    es::RegisterComponent<Step, OvBehaviour>("Step");
    es::RegisterComponent<StepSystem, OvBehaviour>("StepSystem");
}

} // namespace Orvel
