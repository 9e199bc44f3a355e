/*
 * Computes eased progress from linear progress with one closed formula per ease. EvaluateEase
 * sends the flash family to EvaluateFlash, pins the ends of the others to exactly 0 and 1, and
 * then picks the formula. The functions keep no state, so equal inputs give equal results.
 */
#include "engine/tween/Ease.h"

#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace es {
namespace {

// Four parabolas of the same steepness, each shifted to its own low point. As n equals d squared,
// the first reaches 1 at t = 1/d; the second starts there at 1, dips to 0.75 at 1.5/d and is back
// at 1 at 2/d.
float OutBounce(float t) {
    const float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// One rise within a flash, shaped by the flash family's in/out variant.
float FlashShape(Ease ease, float u) {
    switch (ease) {
    case Ease::InFlash:
        return u * u;
    case Ease::OutFlash:
        return u * (2 - u);
    case Ease::InOutFlash:
        return u < 0.5f ? 2 * u * u : 1 - 2 * (1 - u) * (1 - u);
    default:
        return u;
    }
}

// Flashes: progress runs 0 -> 1 -> 0 ... `count` times (a triangle wave), so it rests at 0 after an
// even count and at 1 after an odd one. The power fades (or grows) the swing around that resting
// value over the tween; the end is always exactly the resting value.
float EvaluateFlash(Ease ease, float t, float overshoot, float period) {
    int count = std::max(1, static_cast<int>(std::lround(overshoot)));
    float rest = (count % 2 == 0) ? 0.0f : 1.0f;
    if (t <= 0) return 0;
    if (t >= 1) return rest;
    float p = t * static_cast<float>(count);
    // The min covers a t just below 1 whose product rounds up to count, which would otherwise
    // start a flash too many.
    int step = std::min(count - 1, static_cast<int>(std::floor(p))); // 0-based flash index
    float u = FlashShape(ease, p - static_cast<float>(step));
    // Odd steps run backwards, which joins the flashes without a jump.
    float wave = (step % 2 == 0) ? u : 1 - u;
    float power = std::clamp(period, -1.0f, 1.0f);
    // Power 1 shrinks the swing from full to nothing, power -1 grows it from nothing to full. With
    // two flashes, power 1 and t = 0.5: step = 1, u = 0, wave = 1, envelope = 0.5, rest = 0, so
    // the result is 0.5 instead of 1.
    float envelope = power >= 0 ? 1 - power * t : 1 + power * (1 - t);
    return rest + (wave - rest) * envelope;
}

} // namespace

float EvaluateEase(Ease ease, float t, float overshoot, float period) {
    // Relies on the flash eases being last in the enum: an ease added after them would be treated
    // as a flash. It also has to precede the end checks, because an even flash count ends at 0,
    // not 1.
    if (ease >= Ease::Flash) return EvaluateFlash(ease, t, overshoot, period);
    // Every other ease starts at exactly 0 and ends at exactly 1.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    const float s = overshoot;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1 - std::cos(t * PI / 2);
    case Ease::OutSine:
        return std::sin(t * PI / 2);
    case Ease::InOutSine:
        return -0.5f * (std::cos(PI * t) - 1);
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return -t * (t - 2);
    case Ease::InOutQuad:
        return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic: {
        float u = t - 1;
        return u * u * u + 1;
    }
    // The first half is the In curve at half time and half height: 0.5 * (2t)^3 = 4t^3. The
    // quartic and quintic get their 8 and 16 the same way, and both halves meet at 0.5.
    case Ease::InOutCubic:
        return t < 0.5f ? 4 * t * t * t : 1 + 4 * (t - 1) * (t - 1) * (t - 1);
    case Ease::InQuart:
        return t * t * t * t;
    case Ease::OutQuart: {
        float u = t - 1;
        return 1 - u * u * u * u;
    }
    case Ease::InOutQuart: {
        if (t < 0.5f) return 8 * t * t * t * t;
        float u = t - 1;
        return 1 - 8 * u * u * u * u;
    }
    case Ease::InQuint:
        return t * t * t * t * t;
    case Ease::OutQuint: {
        float u = t - 1;
        return 1 + u * u * u * u * u;
    }
    case Ease::InOutQuint: {
        if (t < 0.5f) return 16 * t * t * t * t * t;
        float u = t - 1;
        return 1 + 16 * u * u * u * u * u;
    }
    // At t = 0 the formula alone gives 2^-10, about 0.001; the early return makes the start exact.
    // OutExpo needs the same at t = 1.
    case Ease::InExpo:
        return std::pow(2.0f, 10 * (t - 1));
    case Ease::OutExpo:
        return 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
        return t < 0.5f ? 0.5f * std::pow(2.0f, 20 * t - 10) : 1 - 0.5f * std::pow(2.0f, -20 * t + 10);
    case Ease::InCirc:
        return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc:
        return std::sqrt((2 - t) * t);
    case Ease::InOutCirc:
        return t < 0.5f ? 0.5f * (1 - std::sqrt(1 - 4 * t * t))
                        : 0.5f * (std::sqrt(-((2 * t) - 3) * ((2 * t) - 1)) + 1);
    // Negative while t < s / (s + 1), about 0.63 for the default overshoot; that is the pull back
    // before the rise.
    case Ease::InBack:
        return t * t * ((s + 1) * t - s);
    case Ease::OutBack: {
        float u = t - 1;
        return u * u * ((s + 1) * u + s) + 1;
    }
    // Both branches give 0.5 at t = 0.5 whatever the overshoot, so the halves join.
    case Ease::InOutBack: {
        float s2 = s * 1.525f;
        float u = t * 2;
        if (u < 1) return 0.5f * (u * u * ((s2 + 1) * u - s2));
        u -= 2;
        return 0.5f * (u * u * ((s2 + 1) * u + s2) + 2);
    }
    case Ease::InElastic:
    case Ease::OutElastic: {
        float p = period > 0 ? period : 0.3f;
        // An amplitude below 1 would put 1 / a outside the domain of asin and give NaN.
        float a = std::max(1.0f, overshoot);
        // The phase shift makes the curve meet its end point: for OutElastic near t = 0 the sine
        // is -1 / a, so a * (-1 / a) + 1 = 0. With a = 1 and p = 0.3 the shift is a quarter
        // period, 0.075.
        float shift = p / (2 * PI) * std::asin(1 / a);
        if (ease == Ease::InElastic) {
            float u = t - 1;
            return -(a * std::pow(2.0f, 10 * u) * std::sin((u - shift) * (2 * PI) / p));
        }
        return a * std::pow(2.0f, -10 * t) * std::sin((t - shift) * (2 * PI) / p) + 1;
    }
    case Ease::OutBounce:
        return OutBounce(t);
    default:
        return t;
    }
}

} // namespace es
