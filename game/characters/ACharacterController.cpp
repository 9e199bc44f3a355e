/*
 * Keeps the input, speed and aim target that movement code reads; nothing here moves the figure.
 */
#include "game/characters/ACharacterController.h"

#include "game/frame/Game.h"

#include "engine/content/Reflect.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>

namespace Orvel {

void ACharacterController::Reflect(es::Reflector<ACharacterController>& r) {
    r.Field("movementSpeed", &ACharacterController::movementSpeed);
}

es::Rigidbody* ACharacterController::rbCharacter() const {
    return GetComponentInChildren<es::Rigidbody>();
}

void ACharacterController::JoystickUpdate(es::Vec2 pan) {
    // Outside play the input is ignored, not cleared, so the last value stays until JoystickStop.
    if (GAME->state() != Game::States::Playing) return;
    // A pan of (1.5, 0.5) is stored as (1, 0.5).
    panJoystick = {std::clamp(pan.x, -1.0f, 1.0f), std::clamp(pan.y, -1.0f, 1.0f)};
}

void ACharacterController::JoystickStop() {
    panJoystick = {0, 0};
}

void ACharacterController::SetTarget(es::Transform* target) {
    _target = target;
}

void ACharacterController::SetSpeed(float newSpeed, bool permanent) {
    movementSpeed = newSpeed;
    if (permanent) _initialSpeed = newSpeed;
}

void ACharacterController::ResetSpeed() {
    // _initialSpeed starts at 0, so it must have been set before this call, for example by a
    // permanent SetSpeed.
    movementSpeed = _initialSpeed;
}

} // namespace Orvel
