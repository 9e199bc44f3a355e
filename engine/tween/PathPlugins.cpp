/*
 * Turns eased progress into the values of jump, shake, punch and rotation tweens. Capture reads
 * the start through the getter and prepares the shape, so it has to run before Apply, which works
 * from that stored start and hands the result to the setter. Shake and punch ignore the
 * increments; the jump and the Euler form of the rotation use them to carry on past the first end.
 */
#include "engine/tween/PathPlugins.h"

#include "engine/core/Random.h"

#include <algorithm>
#include <cmath>

namespace es {

// ---- jump ---------------------------------------------------------------------------------------

JumpPlugin::JumpPlugin(Vec3Getter g, Vec3Setter s, Vec3 end, float power, int numJumps, Vec3 up)
    : _getter(std::move(g)), _setter(std::move(s)), _end(end), _up(Normalized(up)), _power(power),
      _jumps(std::max(1, numJumps)) {}

void JumpPlugin::Capture(bool relative) {
    _start = _getter();
    _change = relative ? _end : _end - _start;
}

Vec3 JumpPlugin::PointAt(float e, int increments) const {
    // Each increment shifts the path by one whole change: a change of 5, two increments and e =
    // 0.5 add 12.5. Here `e` is unclamped, so an overshooting ease passes the end.
    Vec3 line = _start + _change * static_cast<float>(increments) + _change * e;
    float q = Clamp01(e) * static_cast<float>(_jumps);
    float f = q - std::floor(q); // progress within the current hop; 0 at every landing
    // With two jumps, e = 0.25 gives f = 0.5 and the full `_power`; e = 0.5 gives f = 0, a
    // landing.
    return line + _up * (4 * _power * f * (1 - f));
}

void JumpPlugin::Apply(float e, int increments) {
    _setter(PointAt(e, increments));
}

// ---- shake --------------------------------------------------------------------------------------

ShakePlugin::ShakePlugin(Vec3Getter g, Vec3Setter s, float duration, Vec3 strength, int vibrato,
                         float randomness, bool snapping, bool fadeOut)
    : _getter(std::move(g)), _setter(std::move(s)), _strength(strength), _duration(duration),
      _randomness(std::clamp(randomness, 0.0f, 180.0f)), _vibrato(std::max(1, vibrato)), _snapping(snapping),
      _fadeOut(fadeOut) {}

void ShakePlugin::Capture(bool) {
    _start = _getter();
    // Vibrato 10 over 0.5 seconds gives 5 waypoints before the closing zero.
    int n = std::max(2, static_cast<int>(std::lround(static_cast<float>(_vibrato) * _duration)));
    _points.clear();
    _points.reserve(n + 1);
    Vec3 dir = Random::onUnitSphere();
    for (int i = 0; i < n; ++i) {
        if (i > 0) {
            // Mostly back the other way, turned by up to `randomness` degrees.
            Vec3 away = -dir;
            Vec3 axis = Normalized(glm::cross(away, Random::onUnitSphere()));
            // A random vector parallel to `away` gives no usable axis, so try up, then right in
            // case `away` is itself vertical.
            if (SqrMagnitude(axis) < 0.5f) axis = Normalized(glm::cross(away, V3::up));
            if (SqrMagnitude(axis) < 0.5f) axis = V3::right;
            dir = Q::AngleAxis(Random::Range(0.0f, _randomness), axis) * away;
        }
        float fade = _fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(n) : 1.0f;
        _points.push_back(dir * _strength * fade);
    }
    _points.push_back(Vec3(0));
}

void ShakePlugin::Apply(float e, int) {
    if (_points.empty() || e >= 1 || e <= 0) {
        _setter(_start);
        return;
    }
    // With 11 points, e = 0.5 gives p = 5.5: segment 5, halfway from point 4 to point 5. Segment 0
    // starts from no offset.
    float p = e * static_cast<float>(_points.size());
    int seg = std::min(static_cast<int>(p), static_cast<int>(_points.size()) - 1);
    Vec3 a = seg == 0 ? Vec3(0) : _points[seg - 1];
    Vec3 v = _start + LerpUnclamped(a, _points[seg], p - static_cast<float>(seg));
    if (_snapping) v = glm::round(v);
    _setter(v);
}

// ---- punch --------------------------------------------------------------------------------------

PunchPlugin::PunchPlugin(Vec3Getter g, Vec3Setter s, float duration, Vec3 punch, int vibrato,
                         float elasticity)
    : _getter(std::move(g)), _setter(std::move(s)), _punch(punch),
      _halfSwings(std::max(1.0f, std::round(static_cast<float>(std::max(1, vibrato)) * duration))),
      _elasticity(Clamp01(elasticity)) {}

void PunchPlugin::Capture(bool) {
    _start = _getter();
}

void PunchPlugin::Apply(float e, int) {
    if (e <= 0 || e >= 1) {
        _setter(_start);
        return;
    }
    // With 5 half-swings, e = 0.1 gives 0.9 of the punch, and e = 0.3 gives -0.7 of it times the
    // elasticity.
    float w = std::sin(PI * _halfSwings * e);
    if (w < 0) w *= _elasticity;
    _setter(_start + _punch * (w * (1 - e)));
}

// ---- rotation -----------------------------------------------------------------------------------

RotationPlugin::RotationPlugin(QuatGetter g, QuatSetter s, Vec3 endEuler, RotateMode mode)
    : _getter(std::move(g)), _setter(std::move(s)), _endEuler(endEuler), _euler(true), _mode(mode) {}

RotationPlugin::RotationPlugin(QuatGetter g, QuatSetter s, Quat end)
    : _getter(std::move(g)), _setter(std::move(s)), _end(end) {}

RotationPlugin::RotationPlugin(QuatGetter g, QuatSetter s, std::function<Quat()> endAtStart)
    : _getter(std::move(g)), _setter(std::move(s)), _endAtStart(std::move(endAtStart)) {}

void RotationPlugin::Capture(bool relative) {
    _start = _getter();
    if (_endAtStart) _end = _endAtStart();
    if (_euler) {
        // Kept as angles, since a quaternion end cannot tell 360 degrees from 0. From 10 to an
        // absolute 360 the delta is 350.
        if (relative || _mode == RotateMode::FastBeyond360) {
            _startEuler = Q::ToEuler(_start);
            _deltaEuler = relative ? _endEuler : _endEuler - _startEuler;
            _euler = true;
        } else {
            _end = Q::Euler(_endEuler);
            _euler = false;
        }
    } else if (relative) {
        // Multiplied on the right, so the offset turns about the axes of the start rotation.
        _end = _start * _end;
    }
}

void RotationPlugin::Apply(float e, int increments) {
    if (_euler) {
        _setter(Q::Euler(_startEuler + _deltaEuler * (static_cast<float>(increments) + e)));
        return;
    }
    // Both ends are set exactly, so an overshooting ease stops at the end rotation. Increments
    // play no part in this branch.
    if (e <= 0)
        _setter(_start);
    else if (e >= 1)
        _setter(_end);
    else
        _setter(glm::normalize(Q::SlerpUnclamped(_start, _end, e)));
}

} // namespace es
