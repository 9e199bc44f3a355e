// Small value types shared by the UI components: text/child alignment, padding, and the 2D affine
// placement that carries a widget's Transform scale and rotation from its canvas to the screen.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/Renderer2D.h"

#include <cstring>
#include <type_traits>

namespace es {
template <class T> class Reflector;
}

namespace es::ui {

// Bit-for-bit equality of plain values (floats and vectors of them): a NaN that stays NaN is
// unchanged. What the layout pass compares its inputs with.
template <class T> bool SameBits(const T& a, const T& b) {
    static_assert(std::is_trivially_copyable_v<T>);
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Where text sits in its rect, or where a layout group puts its children.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// 0 left, 0.5 centre, 1 right.
inline float HorizontalFactor(TextAnchor a) {
    return float(int(a) % 3) * 0.5f;
}
// 0 top, 0.5 middle, 1 bottom.
inline float VerticalFactor(TextAnchor a) {
    return float(int(a) / 3) * 0.5f;
}

// Padding inside a layout group, in reference pixels.
struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    static void Reflect(Reflector<RectOffset>& r);
};

// p' = m * p + t, from a widget's rect space to its canvas's output space (screen pixels for
// overlay canvases, canvas units for world-space ones).
struct Affine2 {
    glm::mat2 m{1};
    Vec2 t{0};
    Vec2 Apply(Vec2 p) const { return m * p + t; }
    Affine2 operator*(const Affine2& o) const { return {m * o.m, m * o.t + t}; }
    Affine2 Inverse() const {
        glm::mat2 inv = glm::inverse(m);
        return {inv, -(inv * t)};
    }
    // How much lengths grow (the larger axis), e.g. for font sizes.
    float Scale() const { return std::max(glm::length(m[0]), glm::length(m[1])); }
    bool Invertible() const { return std::abs(glm::determinant(m)) > 1e-12f; }
};

} // namespace es::ui
