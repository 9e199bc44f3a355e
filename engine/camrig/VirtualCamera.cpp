/*
 * Works out what each virtual camera shows: a damped follow position, then a look-at rotation
 * measured from that position, then optional shake. _raw holds the unshaken result and is the
 * starting point for the next frame's damping, while _state is the copy that receives the shake.
 * OnEnable joins the rig and takes a stamp, after which the rig drives UpdateCameraState.
 */
#include "engine/camrig/VirtualCamera.h"

#include "engine/camrig/CameraRig.h"
#include "engine/camrig/NoisePerlin.h"
#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <cmath>

ES_ENUM_NAMES(es::BindingMode, "LockToTarget", "LockToTargetWithWorldUp", "WorldSpace")

namespace es {

namespace {

// Fraction of the remaining distance covered in `dt` when 99% is covered in `dampTime`.
float DampFraction(float dampTime, float dt) {
    // A damping time of 0 covers the whole distance even when dt is 0; with a positive time, a dt
    // of 0 moves nothing.
    if (dampTime <= 0 || dt <= 0) return dt <= 0 && dampTime > 0 ? 0.0f : 1.0f;
    const float k = std::log(100.0f) / dampTime;
    // The exponential makes the result independent of frame rate. With dampTime 1, one step of 1 s
    // covers 0.99; two steps of 0.5 s cover 0.9 each and leave 0.1 * 0.1 = 0.01, the same.
    return 1.0f - std::exp(-k * dt);
}

Quat BindingRotation(BindingMode mode, const Transform& target) {
    switch (mode) {
    case BindingMode::LockToTarget:
        return target.rotation();
    case BindingMode::LockToTargetWithWorldUp: {
        Vec3 f = target.forward();
        f.y = 0;
        // A target facing straight up or down has no heading, so world axes are used.
        if (SqrMagnitude(f) < EPSILON) return Q::identity;
        return Q::LookRotation(Normalized(f), V3::up);
    }
    case BindingMode::WorldSpace:
        break;
    }
    return Q::identity;
}

} // namespace

CameraState Lerp(const CameraState& a, const CameraState& b, float t) {
    CameraState s;
    s.position = LerpUnclamped(a.position, b.position, t);
    s.rotation = Q::Slerp(a.rotation, b.rotation, t);
    s.fieldOfView = LerpUnclamped(a.fieldOfView, b.fieldOfView, t);
    return s;
}

void VirtualCamera::Prioritize() {
    // Does nothing while disabled; OnEnable takes a fresh stamp anyway.
    if (_rig) _stamp = _rig->NextStamp();
}

void VirtualCamera::OnEnable() {
    _rig = &gameObject()->world()->Service<CameraRig>();
    _stamp = _rig->NextStamp();
    _stateValid = false;
    _rig->Add(this);
    // With _stateValid cleared, this places the camera undamped, so State() is usable before the
    // rig's next step.
    UpdateCameraState(0);
}

void VirtualCamera::OnDisable() {
    if (_rig) _rig->Remove(this);
    _rig = nullptr;
}

void VirtualCamera::UpdateCameraState(float dt) {
    Transform* self = transform();
    bool damp = _stateValid;
    Vec3 position = self->position();
    Quat rotation = self->rotation();

    if (Transform* target = follow.Get()) {
        Quat frame = BindingRotation(bindingMode, *target);
        Vec3 wanted = target->position() + frame * followOffset;
        if (damp) {
            // The remaining distance is turned into the binding frame so that each axis can use
            // its own damping time, then turned back. It starts from _raw, which keeps shake out
            // of the follow motion.
            Vec3 delta = Q::Inverse(frame) * (wanted - _raw.position);
            delta.x *= DampFraction(positionDamping.x, dt);
            delta.y *= DampFraction(positionDamping.y, dt);
            delta.z *= DampFraction(positionDamping.z, dt);
            position = _raw.position + frame * delta;
        } else {
            position = wanted;
        }
    }

    if (Transform* target = lookAt.Get()) {
        Vec3 aim = target->position() + target->rotation() * trackedObjectOffset;
        Vec3 dir = aim - position;
        if (SqrMagnitude(dir) > EPSILON) {
            Quat wanted = Q::LookRotation(Normalized(dir), V3::up);
            if (screenOffset.x != 0 || screenOffset.y != 0) {
                // Turn away from the aim point so that it lands at screenOffset.
                float tanHalf = std::tan(fieldOfView * 0.5f * Deg2Rad);
                // tanHalf is half the screen height at distance 1, so twice the offset times
                // tanHalf is the tangent of the angle. With fieldOfView 90 and x offset 0.25 that
                // is 0.5, a yaw of about -26.6 degrees: turning left moves the aim point right.
                float yaw = -std::atan(2.0f * screenOffset.x * tanHalf) * Rad2Deg;
                float pitch = std::atan(2.0f * screenOffset.y * tanHalf) * Rad2Deg;
                wanted = wanted * Q::AngleAxis(yaw, V3::up) * Q::AngleAxis(pitch, V3::right);
            }
            rotation = damp ? Q::Slerp(_raw.rotation, wanted, DampFraction(rotationDamping, dt)) : wanted;
        } else if (damp) {
            // The aim point is too close to give a direction, so the last unshaken rotation is
            // held.
            rotation = _raw.rotation;
        }
    }

    _raw.position = position;
    _raw.rotation = rotation;
    _raw.fieldOfView = fieldOfView;
    _stateValid = true;
    // Only the unshaken placement is written back. Without targets the transform is the input and
    // is left alone.
    if (follow.Get() || lookAt.Get()) self->SetPositionAndRotation(position, rotation);

    _state = _raw;
    if (auto* noise = GetComponent<NoisePerlin>(); noise && noise->isActiveAndEnabled())
        noise->Apply(_state, dt);
}

void VirtualCamera::Reflect(Reflector<VirtualCamera>& r) {
    r.Field("priority", &VirtualCamera::priority);
    r.Field("follow", &VirtualCamera::follow);
    r.Field("followOffset", &VirtualCamera::followOffset);
    r.Field("bindingMode", &VirtualCamera::bindingMode);
    r.Field("positionDamping", &VirtualCamera::positionDamping);
    r.Field("lookAt", &VirtualCamera::lookAt);
    r.Field("trackedObjectOffset", &VirtualCamera::trackedObjectOffset);
    r.Field("screenOffset", &VirtualCamera::screenOffset);
    r.Field("rotationDamping", &VirtualCamera::rotationDamping);
    r.Field("fieldOfView", &VirtualCamera::fieldOfView);
}

} // namespace es
