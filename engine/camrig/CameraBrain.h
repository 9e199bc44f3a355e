// CameraBrain: lives on the real camera's object and, each frame at Stage::CameraRig, writes that
// object's Transform and field of view from the live virtual camera (see VirtualCamera.h). When
// the live camera changes it blends position, rotation and field of view from what it showed to
// the new camera with an ease in-out over defaultBlend seconds (0 cuts). With no live camera it
// leaves the transform alone. The field of view goes to the Camera component on the same object
// when there is one, and is always readable as outputFieldOfView.
#pragma once

#include "engine/camrig/VirtualCamera.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace es {

template <class T> class Reflector;

class CameraBrain : public Behaviour {
public:
    float defaultBlend = 1;       // seconds; 0 = cut
    bool ignoreTimeScale = false; // blend and damp with unscaled time (pauses, slow motion)

    // What the brain showed last frame.
    float outputFieldOfView = 60;
    const CameraState& OutputState() const { return _output; }

    VirtualCamera* GetLiveCamera() const { return _live.Get(); }
    VirtualCamera* ActiveVirtualCamera() const { return _live.Get(); }
    bool IsBlending() const { return _blending; }
    // 0..1 through the current blend (eased), 1 when not blending.
    float BlendWeight() const;

    // Called by the rig after the virtual cameras have updated.
    void UpdateBrain(float dt, VirtualCamera* best);

    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(Reflector<CameraBrain>& r);

private:
    Ref<VirtualCamera> _live;
    Ref<VirtualCamera> _from;  // the outgoing camera while it keeps running, else empty
    CameraState _fromSnapshot; // what was shown when the blend began (used when _from is gone)
    CameraState _output;
    bool _hasOutput = false;
    bool _blending = false;
    float _blendElapsed = 0;
    float _blendDuration = 0;
    CameraRig* _rig = nullptr;
};

} // namespace es
