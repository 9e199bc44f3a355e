// Maths on GLM with the world's conventions: x right, y up, z forward (left-handed, as the
// content expects); a +90 degree turn about y takes +z to +x. Rotations are quaternions; Euler
// angles are in degrees and applied z, then x, then y. Only the renderer knows about GL's frame.
#pragma once

#define GLM_FORCE_SILENT_WARNINGS
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace es {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

constexpr float PI = 3.14159265358979323846f;
constexpr float Deg2Rad = PI / 180.0f;
constexpr float Rad2Deg = 180.0f / PI;
constexpr float EPSILON = 1e-5f;

namespace V3 {
inline constexpr Vec3 zero{0, 0, 0};
inline constexpr Vec3 one{1, 1, 1};
inline constexpr Vec3 up{0, 1, 0};
inline constexpr Vec3 down{0, -1, 0};
inline constexpr Vec3 right{1, 0, 0};
inline constexpr Vec3 left{-1, 0, 0};
inline constexpr Vec3 forward{0, 0, 1};
inline constexpr Vec3 back{0, 0, -1};
} // namespace V3

// RGBA, each 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    Vec4 ToVec4() const { return {r, g, b, a}; }
    static Color FromVec4(Vec4 v) { return {v.x, v.y, v.z, v.w}; }
    bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    static constexpr Color Yellow() { return {1, 0.92f, 0.016f, 1}; }
};
inline Color Lerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

inline float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
inline float InverseLerp(float a, float b, float v) {
    return a == b ? 0.0f : Clamp01((v - a) / (b - a));
}
inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}

inline float Magnitude(Vec3 v) {
    return glm::length(v);
}
inline float SqrMagnitude(Vec3 v) {
    return glm::dot(v, v);
}
inline float Distance(Vec3 a, Vec3 b) {
    return glm::length(a - b);
}
// Unit vector, or zero for a vector too short to have a direction.
inline Vec3 Normalized(Vec3 v) {
    float m = glm::length(v);
    return m > EPSILON ? v / m : Vec3(0);
}
inline Vec3 ClampMagnitude(Vec3 v, float maxLength) {
    float m2 = glm::dot(v, v);
    if (m2 > maxLength * maxLength && m2 > 0) return v * (maxLength / std::sqrt(m2));
    return v;
}
inline Vec2 ClampMagnitude(Vec2 v, float maxLength) {
    float m2 = glm::dot(v, v);
    if (m2 > maxLength * maxLength && m2 > 0) return v * (maxLength / std::sqrt(m2));
    return v;
}
inline Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
    Vec3 d = target - current;
    float m = glm::length(d);
    if (m <= maxDelta || m == 0.0f) return target;
    return current + d / m * maxDelta;
}
inline Vec3 ProjectOnPlane(Vec3 v, Vec3 normal) {
    float n2 = glm::dot(normal, normal);
    return n2 < EPSILON ? v : v - normal * (glm::dot(v, normal) / n2);
}
// Unsigned angle in degrees between two directions.
inline float Angle(Vec3 a, Vec3 b) {
    float d = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (d < 1e-15f) return 0.0f;
    return std::acos(std::clamp(glm::dot(a, b) / d, -1.0f, 1.0f)) * Rad2Deg;
}

namespace Q {
inline const Quat identity{1, 0, 0, 0};
inline Quat AngleAxis(float degrees, Vec3 axis) {
    return glm::angleAxis(degrees * Deg2Rad, Normalized(axis));
}
// Degrees, applied z first, then x, then y.
inline Quat Euler(float x, float y, float z) {
    return AngleAxis(y, V3::up) * AngleAxis(x, V3::right) * AngleAxis(z, V3::forward);
}
inline Quat Euler(Vec3 e) {
    return Euler(e.x, e.y, e.z);
}
// Euler angles in degrees (each 0..360) that Euler() turns back into `q`.
Vec3 ToEuler(Quat q);
// Rotation that maps +z to `forward` and keeps `up` as close to up as it can.
Quat LookRotation(Vec3 forward, Vec3 up = V3::up);
inline float Angle(Quat a, Quat b) {
    float d = std::min(std::fabs(glm::dot(a, b)), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Rad2Deg;
}
inline Quat Slerp(Quat a, Quat b, float t) {
    return glm::slerp(a, b, Clamp01(t));
}
inline Quat SlerpUnclamped(Quat a, Quat b, float t) {
    return glm::slerp(a, b, t);
}
Quat RotateTowards(Quat from, Quat to, float maxDegrees);
inline Quat Inverse(Quat q) {
    return glm::inverse(q);
}
} // namespace Q

// Bounds as centre and half-extents.
struct Bounds {
    Vec3 center{0};
    Vec3 extents{0};
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    Vec3 size() const { return extents * 2.0f; }
    static Bounds FromMinMax(Vec3 mn, Vec3 mx) { return {(mn + mx) * 0.5f, (mx - mn) * 0.5f}; }
    void Encapsulate(const Bounds& b) {
        *this = FromMinMax(glm::min(min(), b.min()), glm::max(max(), b.max()));
    }
    bool Contains(Vec3 p) const {
        Vec3 d = glm::abs(p - center);
        return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
    }
    Vec3 ClosestPoint(Vec3 p) const { return glm::clamp(p, min(), max()); }
};

} // namespace es
