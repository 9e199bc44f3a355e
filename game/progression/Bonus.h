// Progression: the bonuses offered on the home screen and their module.
//
// A Bonus is a temporary advantage for the next levels played. Its persistence says how long it
// lasts: 0 inactive (it can be offered), n >= 1 active for n more finished levels, FULLY_UNLOCK
// (-1) active for good. The bonus module (BonusModule) counts persistence down as levels end and,
// at every level start, deactivates every bonus and activates the active ones again; a kind
// therefore never relies on being deactivated at the end of a level. The kinds are the subclasses:
// CloneBonus, BonusPet, BonusTornado, AllElementBonus, BonusUpgradePower, BonusMetalElement.
#pragma once

#include "engine/render/Texture.h"
#include "game/frame/OvBehaviour.h"

#include <cstdint>
#include <string>

namespace Orvel {

class Bonus : public OvBehaviour {
public:
    std::string key;         // identifier; the name on its button and part of its saved key
    std::string description; // shown nowhere yet
    es::TexturePtr sprite;   // icon on its button
    int32_t cost = 0;        // not read: every bonus costs one rewarded video

    int32_t persistence() const { return _persistence; }
    void persistence(int32_t value) { _persistence = value; }

    // Applies the bonus to the level about to start.
    virtual void Activate() = 0;
    // Removes it; runs for every bonus at every level start, active or not.
    virtual void Deactivate() = 0;

    static void Reflect(es::Reflector<Bonus>& r);

private:
    int32_t _persistence = 0;
};

} // namespace Orvel
