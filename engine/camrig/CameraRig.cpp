#include "engine/camrig/CameraRig.h"

#include "engine/camrig/CameraBrain.h"
#include "engine/camrig/VirtualCamera.h"
#include "engine/core/Guard.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace es {

CameraRig::CameraRig(World& world) : _world(world) {
    _stage = _world.AddStage(Stage::CameraRig, [this] { Step(); });
}

CameraRig::~CameraRig() {
    _world.RemoveStage(_stage);
}

void CameraRig::Add(VirtualCamera* camera) {
    if (std::find(_cameras.begin(), _cameras.end(), camera) == _cameras.end()) _cameras.push_back(camera);
}
void CameraRig::Remove(VirtualCamera* camera) {
    std::erase(_cameras, camera);
}
void CameraRig::Add(CameraBrain* brain) {
    if (std::find(_brains.begin(), _brains.end(), brain) == _brains.end()) _brains.push_back(brain);
}
void CameraRig::Remove(CameraBrain* brain) {
    std::erase(_brains, brain);
}

VirtualCamera* CameraRig::Best() const {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* c : _cameras) {
        if (!best || c->priority > best->priority ||
            (c->priority == best->priority && c->ActivationStamp() > best->ActivationStamp()))
            best = c;
    }
    return best;
}

void CameraRig::Step() {
    bool unscaled =
        std::any_of(_brains.begin(), _brains.end(), [](CameraBrain* b) { return b->ignoreTimeScale; });
    float dt = unscaled ? Time::unscaledDeltaTime : Time::deltaTime;
    // Nothing here calls game code, so the lists cannot change while they are walked.
    for (VirtualCamera* c : _cameras)
        Guarded(c, "UpdateCameraState", [&] { c->UpdateCameraState(dt); });
    VirtualCamera* best = Best();
    for (CameraBrain* b : _brains)
        Guarded(b, "UpdateBrain", [&] {
            b->UpdateBrain(b->ignoreTimeScale ? Time::unscaledDeltaTime : Time::deltaTime, best);
        });
}

} // namespace es
