/*
 * Drives a real camera from the virtual camera it is given at each update. OnEnable registers with
 * the world's CameraRig, and OnDisable leaves it. UpdateBrain starts a blend or a cut when the
 * given camera differs from the live one, then mixes, stores the result in _output and writes it
 * to the transform and Camera. That stored result is what an interrupted blend hands to the next
 * one.
 */
#include "engine/camrig/CameraBrain.h"

#include "engine/camrig/CameraRig.h"
#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace es {

namespace {
float EaseInOut(float t) {
    t = Clamp01(t);
    // The curve is flat at both ends: 0.25 gives 0.0625 * 2.5 = 0.156, and 0.5 gives 0.5.
    return t * t * (3.0f - 2.0f * t);
}
} // namespace

float CameraBrain::BlendWeight() const {
    if (!_blending || _blendDuration <= 0) return 1.0f;
    return EaseInOut(_blendElapsed / _blendDuration);
}

void CameraBrain::OnEnable() {
    _rig = &gameObject()->world()->Service<CameraRig>();
    _rig->Add(this);
}

void CameraBrain::OnDisable() {
    if (_rig) _rig->Remove(this);
    _rig = nullptr;
}

void CameraBrain::UpdateBrain(float dt, VirtualCamera* best) {
    if (best != _live.Get()) {
        // The first camera shown cuts in, because there is no earlier output to blend from.
        if (best && _hasOutput && defaultBlend > 0) {
            // Blend from what is on screen now. An outgoing camera that is still running keeps
            // moving during the blend; a blend interrupted mid-way starts from its current mix.
            VirtualCamera* outgoing = _live.Get();
            bool outgoingRuns = !_blending && outgoing && outgoing->isActiveAndEnabled();
            _from = outgoingRuns ? outgoing : nullptr;
            // Taken even when _from is set, since that camera may be disabled or destroyed before
            // the blend ends.
            _fromSnapshot = _output;
            _blending = true;
            _blendElapsed = 0;
            _blendDuration = defaultBlend;
        } else {
            _blending = false;
        }
        _live = best;
    }
    VirtualCamera* live = _live.Get();
    if (!live) {
        _blending = false;
        return;
    }

    CameraState shown = live->State();
    if (_blending) {
        _blendElapsed += dt;
        if (_blendElapsed >= _blendDuration) {
            _blending = false;
            _from = nullptr;
        } else {
            VirtualCamera* from = _from.Get();
            const CameraState& a = (from && from->isActiveAndEnabled()) ? from->State() : _fromSnapshot;
            shown = Lerp(a, shown, EaseInOut(_blendElapsed / _blendDuration));
        }
    }
    _output = shown;
    _hasOutput = true;
    outputFieldOfView = shown.fieldOfView;
    transform()->SetPositionAndRotation(shown.position, shown.rotation);
    if (auto* camera = GetComponent<Camera>()) camera->fieldOfView = shown.fieldOfView;
}

void CameraBrain::Reflect(Reflector<CameraBrain>& r) {
    r.Field("defaultBlend", &CameraBrain::defaultBlend);
    r.Field("ignoreTimeScale", &CameraBrain::ignoreTimeScale);
}

} // namespace es
