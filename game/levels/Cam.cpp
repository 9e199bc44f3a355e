#include "game/levels/Cam.h"

#include "engine/camrig/CameraBrain.h"
#include "engine/camrig/NoisePerlin.h"
#include "engine/camrig/VirtualCamera.h"
#include "engine/content/Reflect.h"
#include "engine/core/Time.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerCharacter.h"

namespace Orvel {

void Cam::Awake() {
    OvBehaviour::Awake();
    vcam = GetComponentInChildren<es::VirtualCamera>(true);
    if (vcam) vcam->gameObject()->SetActive(true);
}

es::VirtualCamera* Cam::GetCurrentCamera() const {
    if (!ovCamera) return nullptr;
    return ovCamera->GetLiveCamera();
}

void Cam::ShakeVCam(float intensity, float time) {
    es::VirtualCamera* live = GetCurrentCamera();
    if (!live) return;
    auto* noise = live->GetComponent<es::NoisePerlin>();
    if (!noise) return;
    noise->amplitudeGain = intensity;
    _shakeTimer = time;
}

void Cam::Reset() {
    if (!vcam) return;
    // No hero when the level could not be built (reported by the game): the camera stays put.
    vcam->follow = PLAYER->character ? PLAYER->character->transform() : nullptr;
    // The new level's home screen starts framed on the hero: no glide from wherever the camera was
    // (the last level's end, or the rig's resting place before the first level).
    vcam->ForceCameraPosition();
}

void Cam::Update() {
    if (_shakeTimer <= 0) return;
    _shakeTimer -= es::Time::deltaTime;
    if (_shakeTimer <= 0) ShakeVCam(0, 0);
}

void Cam::Reflect(es::Reflector<Cam>& r) {
    r.Field("ovCamera", &Cam::ovCamera);
    r.Field("vcam", &Cam::vcam);
}

} // namespace Orvel
