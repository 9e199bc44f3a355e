// A floor button that a rock boulder presses: the collision of an object carrying a RockBoulder
// pushes it down, which operates its gate or platform (ActivableElement) once. A springing button
// (`unactivable`) comes back up 4 s later, game time; the element stays as the press left it.
// Pressing a button that is down does nothing. Its animator plays "Activate" and "Unactivate".
#pragma once

#include "engine/core/Layers.h"
#include "engine/core/Ref.h"
#include "game/frame/OvBehaviour.h"

namespace es {
class Animator;
struct Collision;
} // namespace es

namespace Orvel {

class ActivableElement;

class ButtonActivable : public OvBehaviour {
public:
    // Seconds from a press until a springing button comes back up.
    static constexpr float UNACTIVATE_TIME = 4.0f;

    bool unactivable = false;            // springs back UNACTIVATE_TIME after each press
    es::Ref<ActivableElement> activable; // what the button operates

    void Start() override;
    void OnCollisionEnter(const es::Collision& collision) override;

    // Pressed (by a boulder, or a water jet hitting the button itself); nothing while it is down.
    void ActiveButton();
    // Back up; the element is not operated again.
    void UnactivateButton();

    bool activated() const { return _activated; }

    static void Reflect(es::Reflector<ButtonActivable>& r);

private:
    [[maybe_unused]] es::LayerMask _layer; // not read by the game
    bool _activated = false;
    es::Ref<es::Animator> _animator;
};

} // namespace Orvel
