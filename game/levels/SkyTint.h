// The sky a level is played under: set on the scene's camera when the level is built, so each place
// of the game (meadow, shore, storm ...) reads as its own. The camera keeps the tint until the next
// level sets its own.
#pragma once

#include "engine/core/Math.h"
#include "game/frame/OvBehaviour.h"

namespace Orvel {

class SkyTint : public OvBehaviour {
public:
    es::Color skyTop{0.29f, 0.53f, 0.85f, 1};    // colour at the top of the screen
    es::Color skyHorizon{0.84f, 0.93f, 1.0f, 1}; // colour at the horizon

    void Awake() override;

    static void Reflect(es::Reflector<SkyTint>& r);
};

} // namespace Orvel
