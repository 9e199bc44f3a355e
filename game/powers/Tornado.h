// Tornado: a whirlwind that circles a centre (the player's character) and follows the ground.
// Bodies of the other side inside its trigger volume are lifted by tornadoForce every physics
// step; an enemy it catches dies at once, on whatever layer. Init places the visible whirlwind
// (tPivot) on the circle: the tornado's own object sits on the centre and turns.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/powers/AProjectile.h"

namespace es {
class Collider;
class Transform;
} // namespace es

namespace Orvel {

class Tornado : public AProjectile {
public:
    es::Ref<es::Transform> tRotateAround; // the centre it circles; none: it stays where it is
    es::Ref<es::Transform> tPivot;        // child put on the circle by Init: the visible whirlwind
    float tornadoForce = 50;              // newtons upwards on each body inside
    float rotationSpeed = 0.5f;           // turns per second around the centre
    float rotationRadius = 3;             // world units from the centre

    // Circles `rotateAround`, the pivot `localPos` x rotationRadius away from the tornado.
    void Init(es::Transform* rotateAround, es::Vec3 localPos);

    void Update() override;
    void OnTriggerStay(es::Collider* other) override;

    static void Reflect(es::Reflector<Tornado>& r);
};

} // namespace Orvel
