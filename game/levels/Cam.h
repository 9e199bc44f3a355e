// The game's camera: points the rig's main virtual camera at the player's character on every level
// reset, and shakes whichever virtual camera is live for a while. A character who drops off the
// island is let go: the camera stays at the edge and watches him fall away.
#pragma once

#include "game/frame/OvBehaviour.h"

namespace es {
class CameraBrain;
class VirtualCamera;
} // namespace es

namespace Orvel {

class Cam : public OvBehaviour {
public:
    es::Ref<es::CameraBrain> ovCamera; // the brain on the real camera
    es::Ref<es::VirtualCamera> vcam;   // the main virtual camera, found on creation

    // The virtual camera the brain shows now, or nullptr.
    es::VirtualCamera* GetCurrentCamera() const;
    // Sets the live camera's noise amplitude to `intensity` for `time` seconds of game time.
    void ShakeVCam(float intensity, float time);
    // Follows the player's current character, placed at once (no damping from the last frame).
    void Reset();
    // True once the camera has let a falling character go (until the next Reset).
    bool watchingFall() const { return _watchingFall; }

    // World units below the current step's ground at which a character counts as fallen off.
    static constexpr float FALL_DEPTH = 1.0f;

    void Awake() override;
    void Update() override;

    float shakeTimer() const { return _shakeTimer; }

    static void Reflect(es::Reflector<Cam>& r);

private:
    void LetFallingCharacterGo();

    float _shakeTimer = 0;
    bool _watchingFall = false;
};

} // namespace Orvel
