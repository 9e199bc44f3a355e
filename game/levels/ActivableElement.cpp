/*
 * Toggles a gate or platform between two positions by tween, or hands the work to its animator.
 * Start() records the resting position that closing returns to, so it has to run before the first
 * Activate(). From then on `_activated` alone decides the direction of the next move.
 */
#include "game/levels/ActivableElement.h"

#include "engine/anim/Animator.h"
#include "engine/content/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/TransformTweens.h"
#include "game/services/OvManager.h"
#include "game/services/SoundManager.h"

namespace Orvel {

void ActivableElement::Start() {
    _animator = GetComponent<es::Animator>();
    if (movable) _movableOriginPos = movableElement->position();
}

void ActivableElement::Activate() {
    if (movable) {
        // A move still running is replaced, so a quick second press turns the element around.
        es::DOTween::Kill(movableElement.Get(), false);
        if (!_activated) {
            // The end marker is read now, so moving it during the slide does not redirect this
            // move.
            es::DOMove(movableElement.Get(), movableEndPos->position(), movableTime);
            // Set as the move starts, not when it arrives: a press halfway through the opening
            // already takes the closing branch.
            _activated = true;
        } else {
            es::DOMove(movableElement.Get(), _movableOriginPos, movableTime);
            _activated = false;
        }
    } else {
        _animator->SetTrigger("Activate");
    }
    OVMANAGER->soundManager->PlayEffect("GatesOpenFuturist", 1, "", 0.03f);
}

void ActivableElement::Reflect(es::Reflector<ActivableElement>& r) {
    r.Field("movable", &ActivableElement::movable);
    r.Field("movableElement", &ActivableElement::movableElement);
    r.Field("movableEndPos", &ActivableElement::movableEndPos);
    r.Field("movableTime", &ActivableElement::movableTime).Range(0, 600);
    r.Message("Activate", &ActivableElement::Activate);
}

} // namespace Orvel
