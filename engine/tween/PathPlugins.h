// Inside of the tween module: plugins whose value follows a shape rather than a straight line from
// start to end: a jump along arcs, a shake and a punch (both return to the start), and rotations.
#pragma once

#include "engine/core/Math.h"
#include "engine/tween/TweenPlugin.h"

#include <functional>
#include <vector>

namespace es {

using Vec3Getter = std::function<Vec3()>;
using Vec3Setter = std::function<void(Vec3)>;

// Straight from start to end, plus `numJumps` parabolic hops along `up` that each peak `power` above
// the straight line.
class JumpPlugin final : public TweenPlugin {
public:
    JumpPlugin(Vec3Getter g, Vec3Setter s, Vec3 end, float power, int numJumps, Vec3 up = V3::up);
    void Capture(bool relative) override;
    void Apply(float e, int increments) override;
    // The point at eased progress `e` (exposed for the rigid-body tween, which moves the body there).
    Vec3 PointAt(float e, int increments) const;

private:
    Vec3Getter _getter;
    Vec3Setter _setter;
    Vec3 _end, _up, _start{0}, _change{0};
    float _power;
    int _jumps;
};

// Random waypoints around the start, `vibrato` per second, each turned at most `randomness` degrees
// away from the opposite of the previous one; with fadeOut they shrink towards the end. Ends on
// the start value.
class ShakePlugin final : public TweenPlugin {
public:
    ShakePlugin(Vec3Getter g, Vec3Setter s, float duration, Vec3 strength, int vibrato, float randomness,
                bool snapping, bool fadeOut);
    void Capture(bool relative) override;
    void Apply(float e, int increments) override;
    bool PrefersLinear() const override { return true; }

private:
    Vec3Getter _getter;
    Vec3Setter _setter;
    Vec3 _strength, _start{0};
    std::vector<Vec3> _points; // offsets from the start; the last one is zero
    float _duration, _randomness;
    int _vibrato;
    bool _snapping, _fadeOut;
};

// A push towards `punch` that springs back and forth around the start and settles on it.
// `vibrato`: half-swings per second; `elasticity` 0..1: how far the swings go past the start.
class PunchPlugin final : public TweenPlugin {
public:
    PunchPlugin(Vec3Getter g, Vec3Setter s, float duration, Vec3 punch, int vibrato, float elasticity);
    void Capture(bool relative) override;
    void Apply(float e, int increments) override;
    bool PrefersLinear() const override { return true; }

private:
    Vec3Getter _getter;
    Vec3Setter _setter;
    Vec3 _punch, _start{0};
    float _halfSwings, _elasticity;
};

enum class RotateMode {
    Fast,          // the shortest way to the end rotation
    FastBeyond360, // Euler angles interpolated, so 360 and more turns all the way round
};

class RotationPlugin final : public TweenPlugin {
public:
    using QuatGetter = std::function<Quat()>;
    using QuatSetter = std::function<void(Quat)>;
    // Towards Euler angles (degrees) in `mode`.
    RotationPlugin(QuatGetter g, QuatSetter s, Vec3 endEuler, RotateMode mode);
    // Towards a rotation (shortest way).
    RotationPlugin(QuatGetter g, QuatSetter s, Quat end);
    // Towards looking at a point, worked out when the tween starts.
    RotationPlugin(QuatGetter g, QuatSetter s, std::function<Quat()> endAtStart);
    void Capture(bool relative) override;
    void Apply(float e, int increments) override;

private:
    QuatGetter _getter;
    QuatSetter _setter;
    std::function<Quat()> _endAtStart;
    Quat _start{1, 0, 0, 0}, _end{1, 0, 0, 0};
    Vec3 _endEuler{0}, _startEuler{0}, _deltaEuler{0};
    bool _euler = false;
    RotateMode _mode = RotateMode::Fast;
};

} // namespace es
