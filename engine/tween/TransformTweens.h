// Tweens of a Transform: move (world or local, whole or one axis), jump along arcs, scale, rotate,
// look at, shake and punch. Each tween's target is the transform (DOTween::Kill(transform) ends
// them); a tween of a destroyed transform ends quietly. End values are world values for DOMove,
// DOJump, DORotate and DOLookAt, local ones for the DOLocal* makers and DOScale.
#pragma once

#include "engine/core/Math.h"
#include "engine/tween/PathPlugins.h"
#include "engine/tween/Tween.h"

namespace es {

class Transform;

Tween DOMove(Transform* t, Vec3 end, float duration);
Tween DOMoveX(Transform* t, float end, float duration);
Tween DOMoveY(Transform* t, float end, float duration);
Tween DOMoveZ(Transform* t, float end, float duration);
Tween DOLocalMove(Transform* t, Vec3 end, float duration);
Tween DOLocalMoveX(Transform* t, float end, float duration);
Tween DOLocalMoveY(Transform* t, float end, float duration);
Tween DOLocalMoveZ(Transform* t, float end, float duration);

// Moves to `end` along the straight line while hopping `numJumps` times, each hop peaking
// `jumpPower` above the line (world up). The tween's ease drives both, so with Ease::Linear the
// line is walked at constant speed.
Tween DOJump(Transform* t, Vec3 end, float jumpPower, int numJumps, float duration);
Tween DOLocalJump(Transform* t, Vec3 end, float jumpPower, int numJumps, float duration);

// Local scale.
Tween DOScale(Transform* t, Vec3 end, float duration);
Tween DOScale(Transform* t, float end, float duration);

// World rotation towards Euler angles (degrees).
Tween DORotate(Transform* t, Vec3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
Tween DOLocalRotate(Transform* t, Vec3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
Tween DORotateQuaternion(Transform* t, Quat end, float duration);
Tween DOLocalRotateQuaternion(Transform* t, Quat end, float duration);
// Turns to face `towards` (a world point, read when the tween starts).
Tween DOLookAt(Transform* t, Vec3 towards, float duration, Vec3 up = V3::up);

// Shakes the local position by up to `strength` (per axis for the Vec3 form) and returns to the
// start. `vibrato`: direction changes per second; `randomness`: 0..180 degrees of turn away from
// straight back; `snapping` rounds to whole units; `fadeOut` shrinks the shake towards the end.
// Shakes and punches run with a linear ease unless another is set.
Tween DOShakePosition(Transform* t, float duration, float strength = 1, int vibrato = 10,
                      float randomness = 90, bool snapping = false, bool fadeOut = true);
Tween DOShakePosition(Transform* t, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                      bool snapping = false, bool fadeOut = true);
Tween DOShakeScale(Transform* t, float duration, float strength = 1, int vibrato = 10, float randomness = 90,
                   bool fadeOut = true);
// A push of the local position (or scale) by `punch` that springs back to the start.
Tween DOPunchPosition(Transform* t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
Tween DOPunchScale(Transform* t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);

} // namespace es
