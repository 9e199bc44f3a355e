// Timed movement helpers run as routines on a caller's component.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"

#include <functional>

namespace Orvel {

class Tools {
public:
    // An authored curve over [0, 1]; for a jump usually 0 -> 1 -> 0.
    using Curve = std::function<float(float)>;

    // Moves `source` along a jump arc towards `endPos` (followed if it moves) over `duration` game
    // seconds: the straight line from the start plus curve(t) * jumpHeight upwards, once per frame.
    // Then calls `callback`; the last frame's placement is kept (no snap onto `endPos`). A duration
    // of 0 or below calls `callback` at once without moving. If `endPos` is destroyed on the way the
    // jump goes on to where it was last seen. Stops without the callback with its owner.
    //   StartCoroutine(Tools::DoJump(transform(), target, 2, curve, 0.5f, [this] { Land(); }));
    static es::Routine DoJump(es::Ref<es::Transform> source, es::Ref<es::Transform> endPos, float jumpHeight,
                              Curve curve, float duration, std::function<void()> callback);
};

} // namespace Orvel
