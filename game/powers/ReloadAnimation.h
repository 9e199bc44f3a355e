// ReloadAnimation: beside a power source, an effect that jumps along an arc from the source to the
// character that reloads it, then fades out.
#pragma once

#include "engine/core/Ref.h"
#include "engine/tween/AnimationCurve.h"
#include "game/frame/OvBehaviour.h"

namespace es {
class GameObject;
}

namespace Orvel {

class Character;

class ReloadAnimation : public OvBehaviour {
public:
    // Seconds the effect takes from the source to the user.
    static constexpr float JUMP_DURATION = 0.8f;

    float reloadAnimationHeight = 2;         // world units: height of the arc
    es::AnimationCurve reloadAnimationCurve; // shape of the arc over [0, 1], usually 0 -> 1 -> 0
    es::Ref<es::GameObject> pfFxReload;      // the effect template
    es::Ref<es::GameObject> pfNewFxReload;   // replaces pfFxReload with the new-effects switch; may be empty

    void Start() override;

    void OnReload(Character* user);

    static void Reflect(es::Reflector<ReloadAnimation>& r);
};

} // namespace Orvel
