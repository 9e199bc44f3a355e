// Removes a loose object after a while: `lifeTime` seconds after its first frame the object stops
// colliding and falling, its first mesh renderer fades out over FADE_TIME, and then it is destroyed.
// Placed in templates, or added by code to spawned objects (set lifeTime before the next frame).
#pragma once

#include "game/frame/OvBehaviour.h"

namespace Orvel {

class Fade : public OvBehaviour {
public:
    static constexpr float FADE_TIME = 1; // seconds of the alpha tween

    float lifeTime = 0; // seconds of game time before the fade starts

    void Start() override;

    static void Reflect(es::Reflector<Fade>& r);

private:
    void FadeAway();
};

} // namespace Orvel
