/*
 * Registers the rig's components and noise structs under the type names that content uses, so it
 * has to run before content naming them is loaded.
 */
#include "engine/camrig/CamrigRegistration.h"

#include "engine/camrig/CameraBrain.h"
#include "engine/camrig/NoisePerlin.h"
#include "engine/camrig/VirtualCamera.h"
#include "engine/core/TypeInfo.h"

namespace es {

void RegisterCamrigTypes() {
    RegisterComponent<CameraBrain, Behaviour>("CameraBrain");
    RegisterStruct<NoiseLayer>("NoiseLayer");
    RegisterStruct<NoiseProfile>("NoiseProfile");
    RegisterComponent<NoisePerlin, Behaviour>("NoisePerlin");
    RegisterComponent<VirtualCamera, Behaviour>("VirtualCamera");
}

} // namespace es
