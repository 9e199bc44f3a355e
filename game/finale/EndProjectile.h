// The projectile the hero throws at the end of the finale. Launched, it turns nose down and flies
// along world forward at 42 units a second through its trigger volume: a boss it passes topples, and
// each end wall it meets breaks while the finale still has spots to spend (the end manager's
// currentIndexSpot, one per wall). The wall that spends the last one, or the first wall when no spot
// was reached, wins the level.
#pragma once

#include "game/frame/OvBehaviour.h"

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace es {
class GameObject;
}

namespace Orvel {

class EndProjectile : public OvBehaviour {
public:
    static constexpr float SPEED = 42;                // world units per second, along +z
    static constexpr float TURN_TIME = 0.6f;          // seconds to turn nose down
    static constexpr es::Vec3 LAUNCH_EULER{90, 0, 0}; // degrees
    static constexpr es::Vec3 BOSS_PUSH{0, 0, 5};     // impulse on the toppled boss's first child

    es::Ref<es::GameObject> ExploFX; // the explosion of the winning hit

    void Launch();
    void OnTriggerEnter(es::Collider* other) override;

    static void Reflect(es::Reflector<EndProjectile>& r);

private:
    bool _done = false; // the level is won; later contacts of this frame change nothing
};

} // namespace Orvel
