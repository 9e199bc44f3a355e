/*
 * Turns a running noise time into six smooth offsets and adds them to a camera state. Awake draws
 * one seed per channel, so cameras with the same profile shake differently, and Apply sums the
 * layers channel by channel. The reflected fields are the tunable part; time, seeds and offsets
 * are runtime state.
 */
#include "engine/camrig/NoisePerlin.h"

#include "engine/camrig/VirtualCamera.h"
#include "engine/content/Reflect.h"
#include "engine/core/Random.h"

#define STB_PERLIN_IMPLEMENTATION
#include <stb/stb_perlin.h>

namespace es {

namespace {
// Perlin noise in -1..1 along one channel of the field.
float Channel(float x, float seed, int layer) {
    // Time moves the sample along x only; the seed and the layer choose which line through the
    // field is read, so layers do not repeat one another.
    float n = stb_perlin_noise3(x + seed, seed * 0.37f, static_cast<float>(layer) * 7.31f, 0, 0, 0);
    return std::clamp(n, -1.0f, 1.0f);
}
} // namespace

void NoisePerlin::Awake() {
    for (float& s : _seed)
        s = Random::Range(0.0f, 100.0f);
}

void NoisePerlin::Apply(CameraState& state, float dt) {
    // Summing scaled steps lets frequencyGain change at run time without a jump in the noise. A dt
    // of 0 repeats the current offsets.
    _time += dt * frequencyGain;
    Vec3 pos(0), rot(0);
    for (size_t i = 0; i < profile.layers.size(); ++i) {
        const NoiseLayer& l = profile.layers[i];
        int li = static_cast<int>(i);
        for (int a = 0; a < 3; ++a) {
            pos[a] += l.positionAmplitude[a] * Channel(_time * l.positionFrequency[a], _seed[a], li);
            rot[a] += l.rotationAmplitude[a] * Channel(_time * l.rotationFrequency[a], _seed[3 + a], li);
        }
    }
    _positionOffset = pos * amplitudeGain;
    _rotationOffset = rot * amplitudeGain;
    // The position offset uses the rotation before shake, so this line must come before the next.
    state.position += state.rotation * _positionOffset;
    state.rotation = state.rotation * Q::Euler(_rotationOffset);
}

void NoiseLayer::Reflect(Reflector<NoiseLayer>& r) {
    r.Field("positionAmplitude", &NoiseLayer::positionAmplitude);
    r.Field("positionFrequency", &NoiseLayer::positionFrequency);
    r.Field("rotationAmplitude", &NoiseLayer::rotationAmplitude);
    r.Field("rotationFrequency", &NoiseLayer::rotationFrequency);
}

void NoiseProfile::Reflect(Reflector<NoiseProfile>& r) {
    r.Field("layers", &NoiseProfile::layers);
}

void NoisePerlin::Reflect(Reflector<NoisePerlin>& r) {
    r.Field("amplitudeGain", &NoisePerlin::amplitudeGain);
    r.Field("frequencyGain", &NoisePerlin::frequencyGain);
    r.Field("profile", &NoisePerlin::profile);
}

} // namespace es
