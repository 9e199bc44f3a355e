/*
 * Turns a joystick vector into movement, facing and animation blend values. Update runs per frame,
 * storing the frame time and switching the aim state; FixedUpdate runs per physics step and hands
 * over to Move, which reads both. The body is driven through its Rigidbody, while the blend values
 * go to the figure's animator and, for the player's own character, to its clones as well. Awake
 * must have run first, since it hashes the parameter names that Move uses as ids.
 */
#include "game/characters/CharacterController.h"

#include "game/characters/CloneCharacter.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerCharacter.h"
#include "game/frame/Game.h"

#include "engine/anim/Animator.h"
#include "engine/content/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"

#include <cmath>

namespace Orvel {

void CharacterController::Reflect(es::Reflector<CharacterController>&) {}

es::Animator* CharacterController::_animator() const {
    es::World* world = gameObject()->world();
    uint64_t now = world ? world->SceneChanges() : UINT64_MAX;
    // Without a world the count is UINT64_MAX, which equals the initial _animatorAt; the second
    // test forces a fresh lookup then instead of returning the unset pointer.
    if (now != _animatorAt || now == UINT64_MAX) {
        _animatorFound = GetComponentInChildren<es::Animator>();
        _animatorAt = now;
    }
    return _animatorFound;
}

void CharacterController::Awake() {
    ACharacterController::Awake();
    _initialSpeed = movementSpeed;
    _speedXId = es::Animator::StringToHash("SpeedX");
    _speedYId = es::Animator::StringToHash("SpeedY");
}

void CharacterController::Update() {
    _frameDelta = es::Time::deltaTime;
    UpdateAimState();
}

void CharacterController::UpdateAimState() {
    // The two branches exclude each other, so a call makes at most one switch, and a state that
    // already fits the target is left alone.
    if (_state == States::Running && _target)
        _state = States::Aiming;
    else if (_state == States::Aiming && !_target)
        _state = States::Running;
}

void CharacterController::FixedUpdate() {
    if (GAME->state() == Game::States::Playing) {
        Move();
        return;
    }
    // Outside play the figure is not moved, whatever the joystick held last: its run clip may go on
    // in place, but no footstep is heard.
    _movementCharacter = 0;
}

void CharacterController::Move() {
    const es::Vec2 pan = panJoystick;
    const float dt = es::Time::fixedDeltaTime;
    es::Ref<es::Rigidbody> rb = rbCharacter();

    // Clamping stops diagonals from being faster: a joystick at (1, 1) has length 1.41 and becomes
    // about (0.71, 0, 0.71), while (0.3, 0) stays as it is and moves at 30% of movementSpeed.
    const es::Vec3 direction = es::ClampMagnitude(es::Vec3(pan.x, 0, pan.y), 1.0f);
    rb->MovePosition(rb->position() + direction * movementSpeed * dt);

    _movementCharacter = std::fabs(pan.x + pan.y);

    const es::Vec3 position = transform()->position();
    es::Vec3 lookPoint = position + es::Vec3(pan.x, 0, pan.y);
    // The state is refreshed only in Update, so the target may have gone by this physics step; it
    // is tested again before being read. Taking the figure's own height keeps the turn level when
    // the target stands higher or lower.
    if (_state == States::Aiming && _target) {
        lookPoint = _target->position();
        lookPoint.y = position.y;
    }
    const es::Vec3 look = lookPoint - position;
    // A joystick at rest without a target gives a zero vector, which has no direction to look
    // along; the goal is then the unrotated pose.
    const es::Quat goal =
        es::SqrMagnitude(look) > 0 ? es::Q::LookRotation(look, es::V3::up) : es::Q::identity;
    rb->MoveRotation(es::Q::RotateTowards(rb->rotation(), goal, SMOOTH_ROT * dt));

    // The joystick direction in the figure's own frame, from the unclamped input.
    const es::Vec3 right = transform()->right();
    const es::Vec3 forward = transform()->forward();
    // Dot products with the figure's axes: for a figure facing world +X, a joystick at (1, 0)
    // gives speedX 0 and speedY 1, a straight run forward.
    const float speedX = pan.x * right.x + pan.y * right.z;
    const float speedY = pan.x * forward.x + pan.y * forward.z;
    if (es::Animator* anim = _animator()) {
        anim->SetFloat(_speedXId, speedX, BLEND_DAMPING, _frameDelta);
        anim->SetFloat(_speedYId, speedY, BLEND_DAMPING, _frameDelta);
    }

    // The clones walk with the player's character only: an enemy's controller (always at rest)
    // must not pull their blend values back to idle.
    APlayer* player = PLAYER.Get();
    if (!player || !player->character || player->character->gameObject() != gameObject()) return;
    for (auto& clone : player->allClone) {
        if (!clone || !clone->anim) continue;
        clone->anim->SetFloat(_speedXId, CLONE_BLEND_SCALE * speedX, BLEND_DAMPING, _frameDelta);
        clone->anim->SetFloat(_speedYId, CLONE_BLEND_SCALE * speedY, BLEND_DAMPING, _frameDelta);
    }
}

} // namespace Orvel
