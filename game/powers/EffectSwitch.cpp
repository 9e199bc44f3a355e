/*
 * Looks up an element in a list filled by content and starts the particle system found there.
 */
#include "game/powers/EffectSwitch.h"

#include "engine/content/Reflect.h"
#include "engine/particles/ParticleSystem.h"

namespace Orvel {

void EffectSwitch::EnableFx(PowerType t) {
    for (auto& e : _allFx) {
        if (e.type != t) continue;
        e.fx->Play();
        // With entries Fire, Water, Fire, a call for Fire plays the first and never reaches the
        // third.
        return;
    }
}

void EffectSwitch::StructEffect::Reflect(es::Reflector<StructEffect>& r) {
    r.Field("type", &StructEffect::type);
    r.Field("fx", &StructEffect::fx);
}

void EffectSwitch::Reflect(es::Reflector<EffectSwitch>& r) {
    r.Field("_allFx", &EffectSwitch::_allFx);
}

using StructEffect = EffectSwitch::StructEffect;

} // namespace Orvel
