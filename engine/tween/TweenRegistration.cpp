/*
 * Registers the AnimationCurve struct by name with the engine's type information.
 */
#include "engine/tween/TweenRegistration.h"

#include "engine/core/TypeInfo.h"
#include "engine/tween/AnimationCurve.h"

namespace es {

void RegisterTweenTypes() {
    RegisterStruct<AnimationCurve>("AnimationCurve");
}

} // namespace es
