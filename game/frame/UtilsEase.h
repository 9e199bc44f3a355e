// Easing curves: each takes t in [0, 1] and returns the eased value (0 at 0, 1 at 1).
#pragma once

namespace Orvel {

// The curves are plain polynomials without state, and t is not clamped: InQuad(1.5) gives 2.25.
class UtilsEase {
public:
    static float InQuad(float t) { return t * t; }
    static float OutQuad(float t) { return t * (2 - t); }
    // The halves meet at t = 0.5, where 2 * 0.25 and (4 - 1) * 0.5 - 1 both give 0.5, so the value
    // does not jump where the branch switches.
    static float InOutQuad(float t) { return t < 0.5f ? 2 * t * t : (4 - 2 * t) * t - 1; }
    static float InCubic(float t) { return t * t * t; }
    static float OutCubic(float t) { return (t - 1) * (t - 1) * (t - 1) + 1; }
    static float InOutCubic(float t) {
        return t < 0.5f ? 4 * t * t * t : (t - 1) * (2 * t - 2) * (2 * t - 2) + 1;
    }
    static float InQuart(float t) { return t * t * t * t; }
    // An even power of (t - 1) is positive and must be subtracted from 1; the odd powers in
    // OutCubic and OutQuint are negative and are added.
    static float OutQuart(float t) { return 1 - (t - 1) * (t - 1) * (t - 1) * (t - 1); }
    static float InOutQuart(float t) {
        return t < 0.5f ? 8 * t * t * t * t : 1 - 8 * (t - 1) * (t - 1) * (t - 1) * (t - 1);
    }
    static float InQuint(float t) { return t * t * t * t * t; }
    static float OutQuint(float t) { return 1 + (t - 1) * (t - 1) * (t - 1) * (t - 1) * (t - 1); }
    static float InOutQuint(float t) {
        return t < 0.5f ? 16 * t * t * t * t * t : 1 + 16 * (t - 1) * (t - 1) * (t - 1) * (t - 1) * (t - 1);
    }
};

} // namespace Orvel
