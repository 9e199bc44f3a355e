/*
 * Builds tweens that belong to no object, on the runner that TweenRunner::Of(nullptr) gives.
 */
#include "engine/tween/DOVirtual.h"

#include "engine/tween/TweenRunner.h"
#include "engine/tween/ValuePlugin.h"

#include <memory>

namespace es::DOVirtual {

Tween Float(float from, float to, float duration, std::function<void(float)> onUpdate) {
    // The start value is captured by copy, since the getter outlives this call.
    return TweenRunner::Of(nullptr).Create(
        std::make_unique<ValuePlugin<float>>([from] { return from; }, std::move(onUpdate), to), duration);
}

Tween DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale) {
    // With no plugin there is no value to move, so the tween serves as a timer whose completion
    // runs the callback.
    Tween t = TweenRunner::Of(nullptr).Create(nullptr, delay);
    t.SetEase(Ease::Linear).SetUpdate(ignoreTimeScale).OnComplete(std::move(callback));
    return t;
}

} // namespace es::DOVirtual
