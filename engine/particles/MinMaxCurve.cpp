/*
 * Draws random values from two-constant settings and evaluates keyed curves and gradients as
 * piecewise-linear functions. Both evaluators walk the keys in stored order without sorting or
 * checking them, so callers must supply them in ascending time.
 */
#include "engine/particles/MinMaxCurve.h"

#include "engine/core/Random.h"
#include "engine/particles/ParticleCodecs.h"

namespace es {

float MinMaxCurve::Sample() const {
    if (mode == ParticleSystemCurveMode::Constant) return constantMax;
    return LerpUnclamped(constantMin, constantMax, Random::value());
}

Color MinMaxGradient::Sample() const {
    if (mode == ParticleSystemCurveMode::Constant) return colorMax;
    return Lerp(colorMin, colorMax, Random::value());
}

void CurveKey::Reflect(Reflector<CurveKey>& r) {
    r.Field("time", &CurveKey::time);
    r.Field("value", &CurveKey::value);
}

void GradientKey::Reflect(Reflector<GradientKey>& r) {
    r.Field("time", &GradientKey::time);
    r.Field("color", &GradientKey::color);
}

float EvaluateCurve(const std::vector<CurveKey>& keys, float t, float fallback) {
    if (keys.empty()) return fallback;
    if (t <= keys.front().time) return keys.front().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        const CurveKey& b = keys[i];
        // Earlier checks put t past the previous key, so this key closes the segment. With keys
        // (0, 1) and (0.5, 3), t = 0.25 gives 2. Two keys at the same time make a step: t exactly
        // there yields the earlier value.
        if (t <= b.time) {
            const CurveKey& a = keys[i - 1];
            float span = b.time - a.time;
            return span > 0 ? LerpUnclamped(a.value, b.value, (t - a.time) / span) : b.value;
        }
    }
    return keys.back().value;
}

Color EvaluateGradient(const std::vector<GradientKey>& keys, float t) {
    if (keys.empty()) return Color::White();
    if (t <= keys.front().time) return keys.front().color;
    for (size_t i = 1; i < keys.size(); ++i) {
        const GradientKey& b = keys[i];
        // Same segment search as EvaluateCurve; keep the two in step.
        if (t <= b.time) {
            const GradientKey& a = keys[i - 1];
            float span = b.time - a.time;
            return span > 0 ? Lerp(a.color, b.color, (t - a.time) / span) : b.color;
        }
    }
    return keys.back().color;
}

} // namespace es
