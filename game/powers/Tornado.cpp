/*
 * Each frame puts the object on its centre, turns it and drops it to the ground below, while the
 * trigger callback lifts bodies and kills enemies. The pivot is a child, so turning the object is
 * what carries it round the circle.
 */
#include "game/powers/Tornado.h"

#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/Enemy.h"

namespace Orvel {

void Tornado::Init(es::Transform* rotateAround, es::Vec3 localPos) {
    tRotateAround = rotateAround;
    // Measured from where the tornado stands now, before Update moves it: (1, 0, 0) with radius 3
    // gives 3 units along x.
    tPivot->position(transform()->position() + localPos * rotationRadius);
}

void Tornado::Update() {
    es::Transform* t = transform();
    if (tRotateAround) {
        t->position(tRotateAround->position());
        // 0.5 turns per second is 180 degrees per second, or 3 degrees in a frame of 1/60 s.
        t->Rotate(es::Vec3(0, rotationSpeed * 360.0f * es::Time::deltaTime, 0));
    }
    static const es::LayerMask DECORS = es::LayerMask::GetMask({"Decors"});
    es::RaycastHit hit;
    // Starting a unit higher still finds ground slightly above the centre. Without a hit the
    // height stays as it is.
    if (es::Physics::Raycast(t->position() + es::Vec3(0, 1, 0), es::Vec3(0, -1, 0), hit,
                             std::numeric_limits<float>::infinity(), DECORS,
                             es::QueryTriggerInteraction::Ignore)) {
        es::Vec3 p = t->position();
        t->position(es::Vec3(p.x, hit.point.y, p.z));
    }
}

void Tornado::OnTriggerStay(es::Collider* other) {
    auto* body = other->GetComponentInParent<es::Rigidbody>();
    if (body && other->gameObject()->layer != gameObject()->layer)
        body->AddForce(es::Vec3(0, tornadoForce, 0), es::ForceMode::Force);
    auto* enemy = other->GetComponentInParent<Enemy>();
    // The callback repeats while the overlap lasts, so dead enemies are skipped.
    if (enemy && !enemy->IsDead()) enemy->Die();
}

void Tornado::Reflect(es::Reflector<Tornado>& r) {
    r.Field("tRotateAround", &Tornado::tRotateAround);
    r.Field("tPivot", &Tornado::tPivot);
    r.Field("tornadoForce", &Tornado::tornadoForce);
    r.Field("rotationSpeed", &Tornado::rotationSpeed);
    r.Field("rotationRadius", &Tornado::rotationRadius);
}

} // namespace Orvel
