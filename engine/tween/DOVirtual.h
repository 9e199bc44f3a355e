// DOVirtual: tweens of nothing in particular: a float handed to a callback, and delayed calls.
#pragma once

#include "engine/tween/Tween.h"

#include <functional>

namespace es::DOVirtual {

// Moves a float from `from` to `to` over `duration` seconds, calling `onUpdate` with each value.
Tween Float(float from, float to, float duration, std::function<void(float)> onUpdate);
// Calls `callback` once after `delay` seconds (real time unless `ignoreTimeScale` is false).
Tween DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale = true);

} // namespace es::DOVirtual
