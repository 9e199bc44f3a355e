// AnimationCurve: an authored curve of key frames (time, value, in and out tangents) evaluated as
// cubic Hermite segments between keys and clamped to the first and last key outside them. Used as a
// field of components, as a tween's ease, and as a `.curve.json` asset (AnimationCurveAsset.h).
//
// JSON (a field or a whole `.curve.json` file):
//   {"keys": [[time, value, inTangent, outTangent], ...]}   keys in increasing time order
// Tangents are slopes (value per unit of time). An infinite tangent holds the key's value until the
// next key (a step).
#pragma once

#include <vector>

namespace es {

template <class T> class Reflector;

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

struct AnimationCurve {
    std::vector<Keyframe> keys; // increasing time

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> k) : keys(std::move(k)) {}

    // The value at `time`; 0 for a curve without keys.
    float Evaluate(float time) const;
    // Time of the first and of the last key (0 without keys).
    float StartTime() const { return keys.empty() ? 0.0f : keys.front().time; }
    float EndTime() const { return keys.empty() ? 0.0f : keys.back().time; }

    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float value);
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    static void Reflect(Reflector<AnimationCurve>& r);
};

} // namespace es
