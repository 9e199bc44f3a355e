// The game's camera: points the rig's main virtual camera at the player's character on every level
// reset, and shakes whichever virtual camera is live for a while. A character who drops off the
// island is let go: the camera stays at the edge and watches him fall away.
#pragma once

#include "game/frame/ACam.h"

namespace es {
class VirtualCamera;
}

namespace Orvel {

class Cam : public ACam {
public:
    es::Ref<es::VirtualCamera> vcam; // the main virtual camera, found on creation

    // The virtual camera the brain shows now, or nullptr.
    es::VirtualCamera* GetCurrentCamera() const;
    void ShakeVCam(float intensity, float time) override;
    void Reset() override;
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
