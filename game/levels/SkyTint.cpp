/*
 * Copies two sky colours to the main camera once, on creation; without a main camera nothing
 * happens.
 */
#include "game/levels/SkyTint.h"

#include "engine/content/Reflect.h"
#include "engine/render/Camera.h"

namespace Orvel {

void SkyTint::Awake() {
    OvBehaviour::Awake();
    es::Camera* camera = es::Camera::main();
    if (!camera) return;
    camera->skyTop = skyTop;
    camera->skyHorizon = skyHorizon;
    // The background has no field of its own and shares the horizon colour.
    camera->backgroundColor = skyHorizon;
}

void SkyTint::Reflect(es::Reflector<SkyTint>& r) {
    r.Field("skyTop", &SkyTint::skyTop);
    r.Field("skyHorizon", &SkyTint::skyHorizon);
}

} // namespace Orvel
