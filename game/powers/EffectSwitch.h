// EffectSwitch: the element effects on the player's character (an aura per element), started when
// the character switches element. Effects already playing go on.
#pragma once

#include "engine/core/Ref.h"
#include "game/frame/OvBehaviour.h"
#include "game/frame/PowerType.h"

#include <vector>

namespace es {
class ParticleSystem;
}

namespace Orvel {

class EffectSwitch : public OvBehaviour {
public:
    struct StructEffect {
        PowerType type = PowerType::None;
        es::Ref<es::ParticleSystem> fx; // a particle system on the character
        static void Reflect(es::Reflector<StructEffect>& r);
    };

    // The effects, in the order they are matched.
    std::vector<StructEffect>& allFx() { return _allFx; }

    // Plays the effect of the first entry of element `t`; nothing without one.
    void EnableFx(PowerType t);

    static void Reflect(es::Reflector<EffectSwitch>& r);

private:
    std::vector<StructEffect> _allFx;
};

} // namespace Orvel
