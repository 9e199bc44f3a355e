/*
 * Runs one world's virtual cameras and brains once per CameraRig stage. Step updates the cameras
 * first, then picks the best of them and hands it to the brains, so the brains work from states of
 * the same frame. The constructor adds the stage and the destructor removes it, because the
 * stage's callback captures this.
 */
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
    _cameras.Add(camera);
}
void CameraRig::Remove(VirtualCamera* camera) {
    _cameras.Remove(camera);
}
void CameraRig::Add(CameraBrain* brain) {
    _brains.Add(brain);
}
void CameraRig::Remove(CameraBrain* brain) {
    _brains.Remove(brain);
}

VirtualCamera* CameraRig::Best() const {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* c : _cameras.Items()) {
        if (!c) continue;
        // Priorities 10, 20, 20 with stamps 5, 1, 3 give the third camera: priority decides first,
        // and the larger stamp breaks the tie.
        if (!best || c->priority > best->priority ||
            (c->priority == best->priority && c->ActivationStamp() > best->ActivationStamp()))
            best = c;
    }
    return best;
}

void CameraRig::Step() {
    bool unscaled = false;
    _brains.ForEach([&](const CameraBrain& b) { unscaled = unscaled || b.ignoreTimeScale; });
    // The cameras are updated once for all brains, so a single brain that ignores time scale puts
    // them on unscaled time.
    float dt = unscaled ? Time::unscaledDeltaTime : Time::deltaTime;
    _cameras.ForEach(
        [&](VirtualCamera& c) { Guarded(&c, "UpdateCameraState", [&] { c.UpdateCameraState(dt); }); });
    VirtualCamera* best = Best();
    _brains.ForEach([&](CameraBrain& b) {
        Guarded(&b, "UpdateBrain",
                [&] { b.UpdateBrain(b.ignoreTimeScale ? Time::unscaledDeltaTime : Time::deltaTime, best); });
    });
}

} // namespace es
