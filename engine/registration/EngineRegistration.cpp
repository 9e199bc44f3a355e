#include "engine/registration/EngineRegistration.h"

#include "engine/core/Behaviour.h"
#include "engine/core/TypeInfo.h"

#include "engine/anim/AnimRegistration.h"
#include "engine/camrig/CamrigRegistration.h"
#include "engine/particles/ParticlesRegistration.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/render/RenderRegistration.h"
#include "engine/tween/TweenRegistration.h"
#include "engine/ui/UiRegistration.h"

namespace es {

void RegisterEngineTypes() {
    // The roots of every component's ancestry, so that lookups by type can read it (GameObject.h).
    RegisterRootComponent<Component>("Component");
    RegisterComponent<Behaviour, Component>("Behaviour");
    RegisterPhysicsTypes();
    RegisterRenderTypes();
    RegisterUiTypes();
    RegisterTweenTypes();
    RegisterAnimTypes();
    RegisterParticlesTypes();
    RegisterCamrigTypes();
}

} // namespace es
