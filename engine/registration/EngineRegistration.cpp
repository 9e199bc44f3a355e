#include "engine/registration/EngineRegistration.h"

#include "engine/anim/AnimRegistration.h"
#include "engine/camrig/CamrigRegistration.h"
#include "engine/particles/ParticlesRegistration.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/render/RenderRegistration.h"
#include "engine/tween/TweenRegistration.h"
#include "engine/ui/UiRegistration.h"

namespace es {

void RegisterEngineTypes() {
    RegisterPhysicsTypes();
    RegisterRenderTypes();
    RegisterUiTypes();
    RegisterTweenTypes();
    RegisterAnimTypes();
    RegisterParticlesTypes();
    RegisterCamrigTypes();
}

} // namespace es
