/*
 * Throws an object along an arc by one of two routes chosen in Launch: a coroutine that tracks the
 * moving target, or a rigidbody tween to a point fixed at the launch. Only the second sets _jump,
 * and OnCollisionEnter uses that to tell them apart. Finished flights and hits on figures end in
 * DestroyBehaviour, while a dropped projectile is destroyed directly and so plays no impact
 * effect. Awake must come before OnShoot, which uses the cached rigidbody.
 */
#include "game/powers/CurvedProjectile.h"

#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/RigidbodyTweens.h"
#include "engine/tween/TransformTweens.h"
#include "game/characters/Character.h"
#include "game/frame/FxManager.h"
#include "game/frame/Game.h"
#include "game/frame/Tools.h"
#include "game/services/OvManager.h"
#include "game/services/SoundManager.h"

#include <algorithm>
#include <string>

namespace Orvel {

void CurvedProjectile::Awake() {
    AProjectile::Awake();
    _rbProj = GetComponent<es::Rigidbody>();
}

void CurvedProjectile::Start() {
    es::Transform* t = transform();
    // Only x is read and all axes grow to it, so the template should be uniformly scaled: a scale
    // of 2 grows from 0.1 to 2.
    const float size = t->localScale().x;
    t->localScale(es::Vec3(0.1f));
    es::DOScale(t, size, GROW_TIME).SetEase(es::Ease::Linear);
}

void CurvedProjectile::OnShoot(es::Transform* target) {
    _target = target;
    // The jump supplies the arc, so gravity must not add to it; an early hit on scenery turns it
    // back on.
    _rbProj->useGravity(false);
    Launch();
}

void CurvedProjectile::Launch() {
    if (!_target) return;
    auto spin = [this] { return es::Random::Range(-randomTorque, randomTorque); };
    const float sx = spin(), sy = spin(), sz = spin();
    _rbProj->AddTorque(es::Vec3(sx, sy, sz), es::ForceMode::VelocityChange);
    // A projectileSpeed of 2 gives a flight of 0.5 s. The value must be above 0.
    const float flight = 1.0f / projectileSpeed;

    if (isHomingTarget) {
        // The lambda keeps its own copy of the curve, so evaluating it does not reach into this
        // component.
        es::AnimationCurve shape = curve;
        StartCoroutine(Tools::DoJump(
            transform(), _target, projectileHeight, [shape](float t) { return shape.Evaluate(t); }, flight,
            [this] { DestroyBehaviour(); }));
        return;
    }

    const es::Vec3 landing = _target->position();
    _rbProj->velocity(es::Vec3(0));
    // The callbacks test this reference before using it, so a tween step that finds the projectile
    // gone does nothing.
    es::Ref<CurvedProjectile> self = this;
    _jump = es::DOJump(_rbProj.Get(), landing, projectileHeight, 1, flight)
                .SetEase(es::Ease::Linear)
                .OnUpdate([self, landing] {
                    if (self) self->PlaceShadow(landing);
                })
                .OnComplete([self] {
                    if (self) self->DestroyBehaviour();
                });
}

void CurvedProjectile::PlaceShadow(es::Vec3 landing) {
    es::Transform* shadow = tFakeShadow.Get();
    if (!shadow) return;
    shadow->SetPositionAndRotation(landing, es::Q::identity);
    // With height 2, a distance of 3 gives 3 / 2 / 3 = 0.5 and a shadow 1.525 wide. From a
    // distance of 6 up it stays at 0.05, and at the landing point it reaches 3.
    const float near = es::Distance(landing, transform()->position()) / projectileHeight / 3.0f;
    const float s = es::Lerp(3.0f, 0.05f, std::clamp(near, 0.0f, 1.0f));
    shadow->localScale(es::Vec3(s, 0.1f, s));
}

void CurvedProjectile::OnCollisionEnter(const es::Collision& collision) {
    // Destruction waits for the end of the frame, so further contacts can still arrive; without
    // this check they would repeat the damage and the effect.
    if (gameObject()->IsDestroying()) return;
    es::GameObject* other = collision.collider ? collision.collider->gameObject() : collision.gameObject;
    if (!other) return;
    Character* character = other->GetComponentInParent<Character>();
    // A figure of the own side or a shielding lightning ball falls through to the code below and
    // acts on the flight as scenery does.
    if (character && character->gameObject()->layer != gameObject()->layer &&
        !other->CompareTag("ElectricBall")) {
        character->DamageFrom(transform()->position());
        DestroyBehaviour();
        return;
    }
    if (!_jump.IsPlaying()) return; // a homing flight, or already dropped
    // At speed 2 the limit is 0.45 s: a contact at 0.46 s counts as a landing, one at 0.3 s as a
    // drop.
    if (_jump.Elapsed(true) >= 0.9f * (1.0f / projectileSpeed)) {
        // Killed without completing, so OnComplete does not call DestroyBehaviour a second time.
        _jump.Kill(false);
        DestroyBehaviour();
        return;
    }
    // An early hit on scenery: the flight stops and the projectile drops.
    es::DOTween::Kill(_rbProj.Get(), false);
    // With its tween killed, the projectile ignores later scenery contacts, but it can still hurt
    // a figure while it falls or lies.
    _rbProj->useGravity(true);
    if (tFakeShadow) tFakeShadow->gameObject()->SetActive(false);
    es::Destroy(gameObject(), DROP_LIFE_TIME);
}

void CurvedProjectile::DestroyBehaviour() {
    // The base only schedules the destruction, so the transform and rigidbody can still be used
    // below.
    AProjectile::DestroyBehaviour();
    // Two kills are needed because the growth tween targets the transform and the jump targets the
    // rigidbody.
    es::DOTween::Kill(transform(), false);
    es::DOTween::Kill(_rbProj.Get(), false);
    // Without an impact effect the rock sound is skipped too.
    if (!pfFxImpact) return;
    GAME->fxManager->PlayFx(pfFxImpact.Get(), transform()->position() + es::Vec3(0, 1, 0), -1.0f, 0.3f);
    if (powerType == PowerType::Rock)
        OVMANAGER->soundManager->PlayEffect("ShootRock" + std::to_string(es::Random::Range(1, 4)), 1.0f, "",
                                            0.03f);
}

void CurvedProjectile::Reflect(es::Reflector<CurvedProjectile>& r) {
    r.Field("pfFxImpact", &CurvedProjectile::pfFxImpact);
    r.Field("tFakeShadow", &CurvedProjectile::tFakeShadow);
    r.Field("curve", &CurvedProjectile::curve);
    r.Field("projectileHeight", &CurvedProjectile::projectileHeight);
    r.Field("projectileSpeed", &CurvedProjectile::projectileSpeed);
    r.Field("randomTorque", &CurvedProjectile::randomTorque);
    r.Field("isHomingTarget", &CurvedProjectile::isHomingTarget);
}

} // namespace Orvel
