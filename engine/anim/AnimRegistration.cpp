/*
 * Registers the animator as a Behaviour component named "Animator".
 */
#include "engine/anim/AnimRegistration.h"

#include "engine/anim/Animator.h"
#include "engine/core/TypeInfo.h"

namespace es {

void RegisterAnimTypes() {
    RegisterComponent<Animator, Behaviour>("Animator");
}

} // namespace es
