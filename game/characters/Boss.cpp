/*
 * Stops the figure's animation on request, and does nothing without an Animator.
 */
#include "game/characters/Boss.h"

#include "engine/anim/Animator.h"
#include "engine/content/Reflect.h"

namespace Orvel {

void Boss::Reflect(es::Reflector<Boss>&) {}

void Boss::Ragdoll() {
    if (auto* animator = GetComponent<es::Animator>()) animator->enabled(false);
}

} // namespace Orvel
