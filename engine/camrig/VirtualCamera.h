// Camera rig: virtual cameras describe where a shot wants the camera (following and looking at
// targets, with damping, a lens and optional Perlin shake); the CameraBrain on the real camera
// shows the live one (the highest priority among the enabled virtual cameras on active objects,
// the most recently enabled on a tie) and blends to a new live camera over `defaultBlend`
// seconds. Everything runs at Stage::CameraRig, after LateUpdate, so targets moved in Update or
// LateUpdate are seen the same frame.
//
// Content:
//   {"type": "VirtualCamera", "priority": 10, "follow": {"ref": "Player"}, "followOffset": [0, 4, -8],
//    "bindingMode": "LockToTargetWithWorldUp", "positionDamping": [1, 1, 1],
//    "lookAt": {"ref": "Player/Head"}, "rotationDamping": 0.5, "trackedObjectOffset": [0, 1, 0],
//    "screenOffset": [0, 0.1], "fieldOfView": 60}
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <cstdint>

namespace es {

template <class T> class Reflector;

class CameraRig;
class Transform;

// What a camera shows: a world placement and a vertical field of view.
struct CameraState {
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
    float fieldOfView = 60; // degrees, vertical
};
// Blend of two states, `t` 0..1.
CameraState Lerp(const CameraState& a, const CameraState& b, float t);

// The frame the follow offset is written in.
enum class BindingMode {
    LockToTarget,            // the target's full rotation
    LockToTargetWithWorldUp, // the target's heading only (its turn about world up)
    WorldSpace,              // world axes
};

class VirtualCamera : public Behaviour {
public:
    int priority = 10; // the highest enabled one is live

    // Follow: the camera sits at follow's position plus followOffset in the binding frame. Without a
    // follow target the camera stays where its own transform is.
    Ref<Transform> follow;
    Vec3 followOffset{0, 0, -10}; // world units
    BindingMode bindingMode = BindingMode::LockToTargetWithWorldUp;
    // Seconds to cover 99% of a change of the wanted position, per axis of the binding frame;
    // 0 follows rigidly.
    Vec3 positionDamping{1, 1, 1};

    // Look-at: the camera turns to keep the aim point (lookAt's position plus trackedObjectOffset in
    // lookAt's space) at screenOffset on screen. Without a target it keeps its transform's rotation.
    Ref<Transform> lookAt;
    Vec3 trackedObjectOffset{0, 0, 0};
    // Where the aim point sits on screen, from the centre, in screen heights (x right, y up;
    // 0.25 = a quarter of the screen's height). Measured in heights so the aspect does not matter.
    Vec2 screenOffset{0, 0};
    float rotationDamping = 0.5f; // seconds to cover 99% of a turn; 0 turns at once

    float fieldOfView = 60; // degrees, vertical

    // What this camera shows this frame (shake included).
    const CameraState& State() const { return _state; }
    // The state before shake.
    const CameraState& RawState() const { return _raw; }
    // Makes this camera the newest among those of equal priority.
    void Prioritize();
    // The next update places the camera without damping (after a teleport of the target).
    void ForceCameraPosition() { _stateValid = false; }
    uint64_t ActivationStamp() const { return _stamp; }

    // Called by the rig once per frame with the rig's delta time.
    void UpdateCameraState(float dt);

    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(Reflector<VirtualCamera>& r);

private:
    CameraState _raw, _state;
    bool _stateValid = false;
    uint64_t _stamp = 0;
    CameraRig* _rig = nullptr;
};

} // namespace es
