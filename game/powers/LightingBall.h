// LightingBall: a ball of lightning around its user (a child of it, placed by PowerLighSwitch). It
// turns 10 degrees about the vertical every frame and electrocutes every figure of the other side
// that enters it. Its colliders carry the tag "ElectricBall": fire balls and thrown projectiles of
// the other side that touch them spare the user.
#pragma once

#include "game/powers/AProjectile.h"

namespace es {
class Collider;
}

namespace Orvel {

class LightingBall : public AProjectile {
public:
    // Degrees the ball turns each frame, whatever the frame rate.
    static constexpr float SPIN_PER_FRAME = 10.0f;

    void LateUpdate() override;
    void OnTriggerEnter(es::Collider* other) override;
};

} // namespace Orvel
