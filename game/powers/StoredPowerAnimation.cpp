/*
 * Keeps one static handle on the effect that OnReload creates, so OnAmmoEmpty can destroy it even
 * when called on another instance.
 */
#include "game/powers/StoredPowerAnimation.h"

#include "engine/content/Instantiate.h"
#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/characters/Character.h"

namespace Orvel {

void StoredPowerAnimation::OnReload(Character* user) {
    es::Transform* t = user->transform();
    // Parenting to the user makes the effect move with the character.
    instanceFxStored =
        es::Instantiate(pfFxStored.Get(), t->position() + es::Vec3(0, 1, 0), es::Quat(1, 0, 0, 0), t);
}

void StoredPowerAnimation::OnAmmoEmpty() {
    // The handle is empty before the first reload.
    if (instanceFxStored) es::Destroy(instanceFxStored.Get());
}

void StoredPowerAnimation::Reflect(es::Reflector<StoredPowerAnimation>& r) {
    r.Field("pfFxStored", &StoredPowerAnimation::pfFxStored).Required();
}

} // namespace Orvel
