// FireBall: a ball of fire (or of any element) that flies straight at where its target stood, a
// little above the ground (or straight ahead when it has none), and hits the first figure of the other side
// it meets. It ends 3 s after its launch at the latest. A lightning ball around a figure (colliders tagged
// "ElectricBall") shields that figure; of two balls that meet, the enemy's goes out and the player's flies
// on.
//
// The template carries a Rigidbody (kinematic until the launch, usually without gravity) and a
// trigger collider.
#pragma once

#include "engine/core/Ref.h"
#include "game/powers/AProjectile.h"

namespace es {
class Collider;
class GameObject;
class Rigidbody;
} // namespace es

namespace Orvel {

class FireBall : public AProjectile {
public:
    // Seconds from the launch to the ball's end when it hits nothing.
    static constexpr float LIFE_TIME = 3.0f;

    float fireBallSpeed = 10;               // world units per second
    es::Ref<es::GameObject> pfFxImpact;     // effect template where the ball hits a figure
    es::Ref<es::GameObject> pfFxExtinguish; // effect template where the ball is put out

    void OnShoot(es::Transform* target) override;
    void OnTriggerEnter(es::Collider* other) override;

    // Puts the ball out: the extinguish effect, and the ball is gone at the end of the frame.
    void Extinguish();

    static void Reflect(es::Reflector<FireBall>& r);
};

} // namespace Orvel
