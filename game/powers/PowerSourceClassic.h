// PowerSourceClassic: fires one projectile per use (fire balls, thrown and rolling stones,
// lightning strikes), at the moment the user's shooting animation reaches its key frame. The
// player's clones fire alongside the player's character.
#pragma once

#include "game/powers/APowerSource.h"

#include <string>

namespace es {
class GameObject;
class Transform;
} // namespace es

namespace Orvel {

class PowerSourceClassic : public APowerSource {
public:
    // Seconds between the use and its "Fireball" sound.
    static constexpr float SHOT_SOUND_DELAY = 0.3f;

    // Animator trigger fired on the user at each use; "" for none.
    std::string onUseAnimation;

    void OnUse(Character* user) override;

    static void Reflect(es::Reflector<PowerSourceClassic>& r);

private:
    static void PlayShotSound(float volume);
    // The shot, run at the key frame of the shooting animation.
    void Shoot(Character* shooter);
    // Creates one chosen projectile at `position`, on `layer`, launched at `target` when there is one.
    void Fire(es::Vec3 position, es::Quat rotation, int layer, es::Transform* target);
};

} // namespace Orvel
