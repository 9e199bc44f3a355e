/*
 * Drives a physics body along a flat heading. OnShoot takes the heading from the stone's facing,
 * FixedUpdate pushes along it and caps the speed, and OnCollisionEnter either ends the stone on a
 * character or mirrors the heading off scenery. They share _direction, which is zero until
 * OnShoot, so the stone gets no push before that. FixedUpdate needs the body that Awake looked up.
 */
#include "game/powers/RollingStone.h"

#include "engine/content/Instantiate.h"
#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/Character.h"
#include "game/frame/Game.h"
#include "game/levels/Fade.h"

namespace Orvel {

void RollingStone::Awake() {
    AProjectile::Awake();
    _rbProj = GetComponent<es::Rigidbody>();
}

void RollingStone::FixedUpdate() {
    // A bounce off a sloped face can tilt the heading; dropping y keeps the push level.
    _direction.y = 0;
    _rbProj->AddForce(forwardForce * es::Vec3(_direction.x, 0, _direction.z), es::ForceMode::Acceleration);
    // The cap covers the whole velocity, falling included.
    _rbProj->velocity(es::ClampMagnitude(_rbProj->velocity(), maxSpeed));
}

void RollingStone::OnShoot(es::Transform*) {
    _direction = transform()->forward();
    gameObject()->AddComponent<Fade>()->lifeTime = FADE_LIFE_TIME;
    // Until this runs, the layer test in OnCollisionEnter spares characters on the stone's own
    // layer.
    InvokeCallback(
        SIDE_TIME, [this] { gameObject()->Walk([](es::GameObject* o) { o->layer = 0; }); }, false);
}

void RollingStone::OnCollisionEnter(const es::Collision& collision) {
    if (gameObject()->IsDestroying()) return;
    es::GameObject* other = collision.collider ? collision.collider->gameObject() : collision.gameObject;
    if (!other) return;
    Character* character = other->GetComponentInParent<Character>();
    if (character && other->layer != gameObject()->layer) {
        character->DamageFrom(transform()->position());
        DestroyBehaviour();
        return;
    }
    static const int DECORS = es::LayerMask::NameToLayer("Decors");
    if (other->layer != DECORS || es::Magnitude(collision.relativeVelocity) < BOUNCE_SPEED) return;
    if (collision.contacts.empty()) return;
    const es::Vec3 n = collision.contacts.front().normal;
    // Mirrors the heading on the contact normal: (1, 0, 0) against (-1, 0, 0) has dot -1 and
    // becomes (-1, 0, 0).
    _direction -= 2.0f * glm::dot(_direction, n) * n;
}

void RollingStone::DestroyBehaviour() {
    // Parented to the trash object, not to the stone, so the effect outlives it.
    es::Instantiate(pfFxImpact.Get(), transform()->position(), es::Q::identity, GAME->trash.Get());
    AProjectile::DestroyBehaviour();
}

void RollingStone::Reflect(es::Reflector<RollingStone>& r) {
    r.Field("forwardForce", &RollingStone::forwardForce);
    r.Field("maxSpeed", &RollingStone::maxSpeed);
    r.Field("pfFxImpact", &RollingStone::pfFxImpact).Required();
}

} // namespace Orvel
