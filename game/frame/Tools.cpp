#include "game/frame/Tools.h"

#include "engine/core/Time.h"

#include <algorithm>

namespace Orvel {

// Moves the source along a straight line and adds curve times jumpHeight to y. At 0.5 s of a 2 s
// jump it is a quarter of the way. A duration of 0 skips the movement and calls back at once.
es::Routine Tools::DoJump(es::Ref<es::Transform> source, es::Ref<es::Transform> endPos, float jumpHeight,
                          Curve curve, float duration, std::function<void()> callback) {
    es::Vec3 start = source->position();
    es::Vec3 end = endPos ? endPos->position() : start;
    float e = 0;
    while (e < duration) {
        // Read again each frame to follow a moving target; if the target disappears, its last
        // position is kept.
        if (endPos) end = endPos->position();
        float t = std::clamp(e / duration, 0.0f, 1.0f);
        float h = curve ? curve(e / duration) : 0.0f;
        source->position(start + (end - start) * t + es::Vec3(0, h * jumpHeight, 0));
        e += es::Time::deltaTime;
        co_await es::NextFrame();
    }
    if (callback) callback();
}

} // namespace Orvel
