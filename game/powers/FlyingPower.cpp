/*
 * Brackets a user's flight between two notices: the reload turns gravity off and starts the rise,
 * and the empty notice restores gravity and the animation.
 */
#include "game/powers/FlyingPower.h"

#include "engine/content/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/TransformTweens.h"
#include "game/characters/Character.h"

namespace Orvel {

void FlyingPower::OnReload(Character* by) {
    APowerSource::OnReload(by);
    if (by->rbCharacter) by->rbCharacter->useGravity(false);
    by->PlayAnimation("Fly", true);
    // The goal is fixed here: from y 1 with flyHeight 5 the user rises to y 6.
    es::DOMoveY(by->transform(), by->transform()->position().y + flyHeight, RISE_TIME);
}

void FlyingPower::OnAmmoEmpty() {
    APowerSource::OnAmmoEmpty();
    // The base leaves user set, so this is still the character lifted at the reload.
    Character* by = user.Get();
    if (!by) return;
    by->PlayAnimation("Fly", false);
    if (by->rbCharacter) by->rbCharacter->useGravity(true);
}

void FlyingPower::Reflect(es::Reflector<FlyingPower>& r) {
    r.Field("flyHeight", &FlyingPower::flyHeight);
}

} // namespace Orvel
