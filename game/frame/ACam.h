// The camera as the frame sees it, held by the CAM slot: what the play cycle and the effects ask
// of it. levels/Cam is the one implementation.
#pragma once

#include "engine/core/Ref.h"
#include "game/frame/OvBehaviour.h"

namespace es {
class CameraBrain;
}

namespace Orvel {

class ACam : public OvBehaviour {
public:
    es::Ref<es::CameraBrain> ovCamera; // the brain on the real camera

    // Sets the live camera's noise amplitude to `intensity` for `time` seconds of game time.
    virtual void ShakeVCam(float intensity, float time) = 0;
    // Follows the player's current character, placed at once (no damping from the last frame).
    virtual void Reset() = 0;
};

} // namespace Orvel
