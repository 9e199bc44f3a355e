/*
 * Loads key frames from JSON and evaluates the curve they describe. The codec enforces strictly
 * increasing times on loaded keys; curves built in code skip that check, yet Evaluate's binary
 * search depends on the order.
 */
#include "engine/tween/AnimationCurve.h"

#include "engine/content/Reflect.h"

#include <cmath>

namespace es {

// A key is written as [time, value, inTangent, outTangent]; the keys of a curve must be in time order.
template <> struct Codec<std::vector<Keyframe>> {
    static void Load(std::vector<Keyframe>& f, const Json& j, LoadContext& c) {
        if (!j.is_array()) c.Fail("an array of keys [time, value, inTangent, outTangent]");
        f.clear();
        for (size_t i = 0; i < j.size(); ++i) {
            LoadContext::Scope s(c, std::to_string(i));
            Keyframe k;
            // Fills four floats starting at k.time, so Keyframe's members must stay four adjacent
            // floats in the order of the JSON array.
            LoadFloats(&k.time, 4, j[i], c, "a key [time, value, inTangent, outTangent]");
            if (!f.empty() && k.time <= f.back().time) c.Fail("keys in increasing time order");
            f.push_back(k);
        }
    }
    static void Clone(std::vector<Keyframe>& dst, const std::vector<Keyframe>& src, const CloneContext&) {
        dst = src;
    }
};

void AnimationCurve::Reflect(Reflector<AnimationCurve>& r) {
    r.Field("keys", &AnimationCurve::keys);
}

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return 0;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // Binary search for the segment [k0, k1] holding `time`.
    size_t lo = 0, hi = keys.size() - 1;
    // Keeps keys[lo].time <= time < keys[hi].time, which the two early returns establish, so dt
    // below is above zero.
    while (hi - lo > 1) {
        size_t mid = (lo + hi) / 2;
        if (keys[mid].time <= time)
            lo = mid;
        else
            hi = mid;
    }
    const Keyframe& k0 = keys[lo];
    const Keyframe& k1 = keys[hi];
    // An infinite tangent on either side of the segment makes it a step; it would otherwise turn
    // the sum below into infinity or NaN.
    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;
    float dt = k1.time - k0.time;
    float s = (time - k0.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1;
    float h10 = s3 - 2 * s2 + s;
    float h01 = -2 * s3 + 3 * s2;
    float h11 = s3 - s2;
    // Tangents are slopes per unit of time but s runs 0..1, hence the factor dt. For Linear(0, 0,
    // 2, 4) at time 1: s = 0.5, slope = 2, and 0 + 0.125*2*2 + 0.5*4 - 0.125*2*2 = 2.
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Equal times give slope 0 instead of a division by zero.
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({{t0, v0, 0, slope}, {t1, v1, slope, 0}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    return AnimationCurve({{t0, value, 0, 0}, {t1, value, 0, 0}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

} // namespace es
