// A gate or platform that a floor button operates. A movable element slides `movableElement`
// between where it stood at the first frame and the position of `movableEndPos`, each Activate()
// toggling the direction; an animated one fires its animator's "Activate" trigger instead. Both
// play the gate sound.
#pragma once

#include "engine/core/Math.h"
#include "game/frame/OvBehaviour.h"

namespace es {
class Animator;
class Transform;
} // namespace es

namespace Orvel {

class ActivableElement : public OvBehaviour {
public:
    bool movable = false;                  // true: moves; false: plays its animator trigger
    es::Ref<es::Transform> movableElement; // what moves
    es::Ref<es::Transform> movableEndPos;  // marks the open position (read at each opening)
    float movableTime = 1;                 // seconds of one move

    void Start() override;

    // Opens, or for a movable element that is open, closes again.
    void Activate();

    bool activated() const { return _activated; }

    static void Reflect(es::Reflector<ActivableElement>& r);

private:
    es::Vec3 _movableOriginPos{};
    bool _activated = false; // movable only: at (or moving to) the open position
    es::Ref<es::Animator> _animator;
};

} // namespace Orvel
