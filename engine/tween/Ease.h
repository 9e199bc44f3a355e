// Easing functions: map a tween's linear progress (0..1) to its eased progress. Most eases start at
// 0 and end at 1; Back and Elastic overshoot on the way, and the Flash family ends at 0 (the start
// value) after an even number of flashes and at 1 after an odd number.
#pragma once

namespace es {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    OutBounce,
    Flash,
    InFlash,
    OutFlash,
    InOutFlash,
};

// Overshoot of the Back eases (and amplitude of the Elastic ones) when none is given.
inline constexpr float DEFAULT_EASE_OVERSHOOT = 1.70158f;

// Eased progress for linear progress `t` (0..1).
// `overshoot`: Back: how far it overshoots (1.70158 = about 10%); Elastic: amplitude (>= 1);
//   Flash: the number of flashes (rounded, at least 1).
// `period`: Elastic: the oscillation period as a fraction of the tween (0 = 0.3);
//   Flash: the power, -1..1 (0 = every flash full, 1 = flashes fade out towards the end, -1 = they
//   grow from nothing).
float EvaluateEase(Ease ease, float t, float overshoot = DEFAULT_EASE_OVERSHOOT, float period = 0);

} // namespace es
