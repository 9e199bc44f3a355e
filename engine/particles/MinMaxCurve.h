// Particle settings that are either one value or a random pick between two values, and the small
// piecewise-linear curve and gradient the lifetime modules use.
//
// JSON: a MinMaxCurve is a number (constant) or {"min": a, "max": b} (a random value in [a, b] per
// particle); a MinMaxGradient is a colour or {"min": colour, "max": colour} (a random blend).
#pragma once

#include "engine/core/Math.h"
#include "engine/core/TypeInfo.h"

#include <vector>

namespace es {

enum class ParticleSystemCurveMode { Constant, TwoConstants };

struct MinMaxCurve {
    ParticleSystemCurveMode mode = ParticleSystemCurveMode::Constant;
    // With Constant only constantMax is used (it is the constant), so constantMax is always the
    // largest value the setting can take when constantMin <= constantMax.
    float constantMin = 0;
    float constantMax = 0;

    MinMaxCurve() = default;
    MinMaxCurve(float constant) : constantMin(constant), constantMax(constant) {}
    MinMaxCurve(float min, float max)
        : mode(ParticleSystemCurveMode::TwoConstants), constantMin(min), constantMax(max) {}

    float constant() const { return constantMax; }
    void constant(float v) {
        mode = ParticleSystemCurveMode::Constant;
        constantMin = constantMax = v;
    }
    // The value at `lerp` (0..1) between the two constants; the constant in Constant mode.
    float Evaluate(float lerp) const {
        return mode == ParticleSystemCurveMode::Constant ? constantMax
                                                         : LerpUnclamped(constantMin, constantMax, lerp);
    }
    // One draw from the engine Random (draws nothing in Constant mode).
    float Sample() const;
    float Min() const {
        return mode == ParticleSystemCurveMode::Constant ? constantMax : std::min(constantMin, constantMax);
    }
    float Max() const {
        return mode == ParticleSystemCurveMode::Constant ? constantMax : std::max(constantMin, constantMax);
    }
};

struct MinMaxGradient {
    ParticleSystemCurveMode mode = ParticleSystemCurveMode::Constant;
    Color colorMin = Color::White(); // With Constant only colorMax is used.
    Color colorMax = Color::White();

    MinMaxGradient() = default;
    MinMaxGradient(Color c) : colorMin(c), colorMax(c) {}
    MinMaxGradient(Color a, Color b)
        : mode(ParticleSystemCurveMode::TwoConstants), colorMin(a), colorMax(b) {}

    Color color() const { return colorMax; }
    Color Sample() const;
};

// A key of a piecewise-linear curve over a particle's life (time 0 = born, 1 = dies).
struct CurveKey {
    float time = 0;
    float value = 1;
    static void Reflect(Reflector<CurveKey>& r);
};

struct GradientKey {
    float time = 0;
    Color color = Color::White();
    static void Reflect(Reflector<GradientKey>& r);
};

// Linear between keys, held flat before the first and after the last; `fallback` when empty.
float EvaluateCurve(const std::vector<CurveKey>& keys, float t, float fallback);
Color EvaluateGradient(const std::vector<GradientKey>& keys, float t);

} // namespace es
