// ACharacterController: the base of a figure's movement controller. It holds the joystick input,
// the movement speed with its resting value (for speed boosts) and the aim target. Only the
// player's controller ever receives joystick input; an enemy's controller only turns its figure.
#pragma once

#include "game/frame/OvBehaviour.h"

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace es {
class Rigidbody;
class Transform;
} // namespace es

namespace Orvel {

class ACharacterController : public OvBehaviour {
public:
    // World units per second at full joystick.
    float movementSpeed = 8;
    // Joystick input, each component -1..1: x is screen right, y is screen up.
    es::Vec2 panJoystick{0, 0};

    // The first rigid body on the object or its children, looked up on each read.
    es::Rigidbody* rbCharacter() const;

    // Stores the joystick input, each component clamped to -1..1 (not the length); only while playing.
    void JoystickUpdate(es::Vec2 pan);
    // Clears the joystick input, in any game state.
    virtual void JoystickStop();
    // What the figure aims at, or none.
    virtual void SetTarget(es::Transform* target);
    // `permanent` also makes `newSpeed` the resting speed that ResetSpeed restores.
    virtual void SetSpeed(float newSpeed, bool permanent);
    virtual void ResetSpeed();

    static void Reflect(es::Reflector<ACharacterController>& r);

protected:
    es::Ref<es::Transform> _target;
    float _initialSpeed = 0;
};

} // namespace Orvel
