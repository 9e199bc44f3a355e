#include "game/levels/Cam.h"

#include "engine/camrig/CameraBrain.h"
#include "engine/camrig/NoisePerlin.h"
#include "engine/camrig/VirtualCamera.h"
#include "engine/content/Reflect.h"
#include "engine/core/Time.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerCharacter.h"
#include "game/frame/Game.h"
#include "game/levels/Map.h"
#include "game/levels/Step.h"
#include "game/levels/StepSystem.h"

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
    _watchingFall = false;
    // The new level's home screen starts framed on the hero: no glide from wherever the camera was
    // (the last level's end, or the rig's resting place before the first level).
    vcam->ForceCameraPosition();
}

void Cam::LetFallingCharacterGo() {
    if (_watchingFall || !vcam || !vcam->follow || !PLAYER || !PLAYER->character) return;
    Map* map = GAME ? GAME->map().Get() : nullptr;
    StepSystem* steps = map ? map->stepSystem() : nullptr;
    float ground = steps && steps->actualStep ? steps->actualStep->transform()->position().y : 0.0f;
    if (PLAYER->character->transform()->position().y >= ground - FALL_DEPTH) return;
    // Stay where the camera is now (without the shake): without a follow target it holds its place.
    vcam->transform()->position(vcam->RawState().position);
    vcam->follow = nullptr;
    _watchingFall = true;
}

void Cam::Update() {
    LetFallingCharacterGo();
    if (_shakeTimer <= 0) return;
    _shakeTimer -= es::Time::deltaTime;
    if (_shakeTimer <= 0) ShakeVCam(0, 0);
}

void Cam::Reflect(es::Reflector<Cam>& r) {
    r.Field("ovCamera", &Cam::ovCamera);
    r.Field("vcam", &Cam::vcam);
}

} // namespace Orvel
