// AggroSystem: who a figure aims at. An enemy always targets the player's character; every other
// figure targets the nearest living enemy of the map within its range. The target is refreshed
// during play only, when there is none, when it is dead or when it has left the range.
#pragma once

#include "game/frame/OvBehaviour.h"

#include "engine/core/Ref.h"

namespace Orvel {

class Character;

class AggroSystem : public OvBehaviour {
public:
    float targetRange = 15;      // world units
    bool unlimitedRange = false; // distance never matters
    bool isEnemy = false;        // the target is always the player's character

    Character* target() const { return _target.Get(); }

    void Update() override;

    static void Reflect(es::Reflector<AggroSystem>& r);

private:
    bool InRange(const Character& c) const;
    void RefreshTarget();

    es::Ref<Character> _target;
};

} // namespace Orvel
