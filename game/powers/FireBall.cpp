#include "game/powers/FireBall.h"

#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/Character.h"
#include "game/frame/FxManager.h"
#include "game/frame/Game.h"

namespace Orvel {

void FireBall::OnShoot(es::Transform* target) {
    auto* body = GetComponent<es::Rigidbody>();
    body->isKinematic(false);
    // Aim a unit above the target's feet; the ball then flies straight on. With nothing to aim at
    // (the last enemy fell while the shot was on its way) it flies the way it faces, and never hangs
    // where it was made.
    es::Vec3 heading = transform()->forward();
    if (target) heading = target->position() + es::Vec3(0, 1, 0) - transform()->position();
    body->velocity(es::Normalized(heading) * fireBallSpeed);
    InvokeCallback(
        LIFE_TIME, [this] { DestroyBehaviour(); }, false);
}

void FireBall::OnTriggerEnter(es::Collider* other) {
    // A ball already put out or spent this frame does nothing more, even if the same physics step
    // reported it touching several things.
    if (gameObject()->IsDestroying()) return;

    int ownLayer = gameObject()->layer;
    if (other->GetComponentInParent<FireBall>() && ownLayer == es::LayerMask::NameToLayer("Enemy")) {
        Extinguish();
        return; // gone: it hurts nobody any more
    }

    Character* character = other->GetComponentInParent<Character>();
    if (!character) return;
    if (character->gameObject()->layer == ownLayer) return;
    if (other->CompareTag("ElectricBall")) {
        // The lightning around the figure takes the ball: left to fly on, it would hit the figure
        // inside a moment later.
        Extinguish();
        return;
    }

    GAME->fxManager->PlayFx(pfFxImpact.Get(), transform()->position(), -1.0f, 0.0f);
    character->DamageFrom(transform()->position());
    es::Destroy(gameObject());
}

void FireBall::Extinguish() {
    GAME->fxManager->PlayFx(pfFxExtinguish.Get(), transform()->position(), -1.0f, 0.0f);
    es::Destroy(gameObject());
}

void FireBall::Reflect(es::Reflector<FireBall>& r) {
    r.Field("fireBallSpeed", &FireBall::fireBallSpeed);
    r.Field("pfFxImpact", &FireBall::pfFxImpact).Required();
    r.Field("pfFxExtinguish", &FireBall::pfFxExtinguish).Required();
}

} // namespace Orvel
