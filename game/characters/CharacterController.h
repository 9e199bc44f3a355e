// CharacterController: the one concrete movement controller, used by the player's character and by
// the enemies alike. Each physics step of play it moves the figure in the horizontal plane from the
// joystick, turns it towards the joystick direction (or, while aiming, towards its target) at
// SMOOTH_ROT degrees per second, and feeds the locomotion blend values "SpeedX" (strafe) and
// "SpeedY" (forward) in the figure's own frame. (Not the engine's character controller.)
#pragma once

#include "game/characters/ACharacterController.h"

#include <cstdint>

namespace es {
class Animator;
}

namespace Orvel {

class CharacterController : public ACharacterController {
public:
    enum class States { Running = 0, Aiming = 1 };

    // Turn rate, degrees per second.
    static constexpr float SMOOTH_ROT = 1000.0f;
    // Damping time of the blend values, seconds.
    static constexpr float BLEND_DAMPING = 0.1f;
    // The clones' blend values are the figure's times this.
    static constexpr float CLONE_BLEND_SCALE = 4.0f;

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;

    // Running until a target is set, Aiming while one is.
    virtual void UpdateAimState();
    States state() const { return _state; }

    // |pan.x + pan.y| of the last physics step of play; the footstep sounds play above 0.2.
    float movementCharacter() const { return _movementCharacter; }

    static void Reflect(es::Reflector<CharacterController>& r);

protected:
    // The first animator on the object or its children, as of this read (the lookup is kept until
    // the scene's make-up changes).
    es::Animator* _animator() const;

private:
    void Move();

    States _state = States::Running;
    float _movementCharacter = 0;
    // Seconds of the last frame (the blend values are damped over frame time, not the physics step).
    float _frameDelta = 0;
    int _speedXId = -1, _speedYId = -1; // the blend parameters' ids
    mutable es::Animator* _animatorFound = nullptr;
    mutable uint64_t _animatorAt = UINT64_MAX; // the world's scene-change count of that lookup
};

} // namespace Orvel
