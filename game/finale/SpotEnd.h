// Marks one spot of a level's finale row; the end manager hops the hero from spot to spot. It has no
// behaviour in play: the level's layout places it, and its forward direction is the way the hero
// faces on it.
#pragma once

#include "game/frame/OvBehaviour.h"

namespace Orvel {

class SpotEnd : public OvBehaviour {
public:
    // Length of the editor's guide line along the spot's forward direction, world units.
    static constexpr float GUIDE_LENGTH = 5;

    static void Reflect(es::Reflector<SpotEnd>& r);
};

} // namespace Orvel
