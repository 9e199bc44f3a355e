// Tweens of a Rigidbody that move it through the physics step: each physics step the tween
// advances by the fixed time step (at Stage::PhysicsTweens, before the step) and hands the new
// point to Rigidbody::MovePosition, so a kinematic body follows the path step by step and pushes
// what it meets. The target is the body. They run on game time (a frozen time scale runs no
// physics step), whatever SetUpdate says.
#pragma once

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace es {

class Rigidbody;

Tween DOMove(Rigidbody* body, Vec3 end, float duration);
Tween DOJump(Rigidbody* body, Vec3 end, float jumpPower, int numJumps, float duration);

} // namespace es
