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

// Shakes the body's position around where it is when the tween starts and brings it back there, with
// the same waypoints as the transform's DOShakePosition: up to `strength` units (per axis for the
// Vec3 form), `vibrato` direction changes per second, each turned up to `randomness` degrees (0..180)
// away from straight back; `snapping` rounds to whole units; `fadeOut` shrinks it towards the end.
// Linear unless another ease is set.
Tween DOShakePosition(Rigidbody* body, float duration, float strength = 1, int vibrato = 10,
                      float randomness = 90, bool snapping = false, bool fadeOut = true);
Tween DOShakePosition(Rigidbody* body, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                      bool snapping = false, bool fadeOut = true);

} // namespace es
