// NoisePerlin: shakes what a virtual camera on the same object shows, with smooth Perlin noise on
// six channels (position x, y, z in the camera's own frame, and rotation about its x, y, z). The
// profile lists layers (octaves); each gives per-axis amplitudes and frequencies, and the layers
// add up. amplitudeGain scales every amplitude (0 = still, 1 = the profile), frequencyGain every
// frequency. The noise never exceeds the sum of the layers' amplitudes times the gain.
//
// Content:
//   {"type": "NoisePerlin", "amplitudeGain": 1, "frequencyGain": 1,
//    "profile": {"layers": [{"positionAmplitude": [0.1, 0.1, 0], "positionFrequency": [2, 2, 0],
//                            "rotationAmplitude": [1, 1, 0.5], "rotationFrequency": [1, 1, 1]}]}}
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

#include <vector>

namespace es {

template <class T> class Reflector;

struct CameraState;

struct NoiseLayer {
    Vec3 positionAmplitude{0}; // world units
    Vec3 positionFrequency{1}; // cycles per second (roughly; Perlin noise is not periodic)
    Vec3 rotationAmplitude{0}; // degrees
    Vec3 rotationFrequency{1};
    static void Reflect(Reflector<NoiseLayer>& r);
};

struct NoiseProfile {
    std::vector<NoiseLayer> layers;
    static void Reflect(Reflector<NoiseProfile>& r);
};

class NoisePerlin : public Behaviour {
public:
    float amplitudeGain = 1;
    float frequencyGain = 1;
    NoiseProfile profile;

    // The offsets applied last: position in the camera's frame, rotation as Euler degrees.
    Vec3 PositionOffset() const { return _positionOffset; }
    Vec3 RotationOffset() const { return _rotationOffset; }

    // Advances the noise by `dt` seconds and shakes `state` (called by the virtual camera).
    void Apply(CameraState& state, float dt);

    void Awake() override;
    static void Reflect(Reflector<NoisePerlin>& r);

private:
    float _time = 0;     // noise time, advanced by dt * frequencyGain
    float _seed[6] = {}; // per-channel offsets into the noise field, drawn from the engine Random
    Vec3 _positionOffset{0};
    Vec3 _rotationOffset{0};
};

} // namespace es
