// Tweens: values that move from where they are to an end value over a duration, with an ease,
// delay, loops and callbacks. This is the module's main header; the tween makers are in
// TransformTweens.h (move, jump, scale, rotate, shake, punch), MaterialTweens.h (colour, fade),
// RigidbodyTweens.h (bodies moved through the physics step), DOVirtual.h (a float with a callback,
// delayed calls) and Tween::To below (any value through a getter and a setter). Sequence.h chains
// tweens; DOTween.h kills and queries them by target.
//
//   DOMove(transform(), {0, 2, 0}, 0.5f).SetEase(Ease::OutBack).SetDelay(0.1f).OnComplete([this] { Land();
//   });
//
// A Tween is a small handle into a pool owned by the world's TweenRunner. The handle of a finished
// or killed tween stays safe to call: every modifier is then a no-op and the queries say inactive.
// Timing: a tween starts (reads its start value, OnStart) when its delay has passed, at the first
// tween update after it was made; it is advanced once per frame at Stage::Tweens (rigid-body tweens
// once per physics step at Stage::PhysicsTweens). A tween of zero or negative duration completes at
// that first update with its end value and all its callbacks. A tween whose target (an object,
// component or material) is destroyed ends quietly: no value is written and no callback runs.
#pragma once

#include "engine/core/Callback.h"
#include "engine/core/Math.h"
#include "engine/tween/Ease.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace es {

class Object;
struct AnimationCurve;
class AnimationCurveAsset;
class TweenRunner;

enum class LoopType {
    Restart,     // each loop starts again from the start value
    Yoyo,        // every other loop plays backwards
    Incremental, // each loop continues from where the last ended (adds the change again)
};

class Tween {
public:
    // Holds closures of a few handles without allocating (see es::Callback).
    using Callback = es::Callback<void()>;

    Tween() = default;

    // ---- settings (fluent; a no-op on an inactive tween)
    Tween& SetEase(Ease ease);
    // Overshoot: Back overshoot / Elastic amplitude / number of flashes; period: Elastic period /
    // flash power (see Ease.h).
    Tween& SetEase(Ease ease, float overshoot, float period = 0);
    // The curve maps progress (0..1, spread over the curve's key times) to eased progress.
    Tween& SetEase(const AnimationCurve& curve);
    Tween& SetEase(std::shared_ptr<const AnimationCurve> curve);
    Tween& SetEase(const std::shared_ptr<AnimationCurveAsset>& curve);
    Tween& SetDelay(float seconds);
    // `loops` plays in all (1 = once); -1 loops forever.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // The end value is an offset from the start value.
    Tween& SetRelative(bool relative = true);
    // true: advance with unscaled time (ignores Time::timeScale).
    Tween& SetUpdate(bool ignoreTimeScale);
    // false: the tween stays alive after completing, so it can be restarted (kill it when done).
    Tween& SetAutoKill(bool autoKill);
    // The object that DOTween::Kill / IsTweening match; a tween of a destroyed target ends quietly.
    Tween& SetTarget(Object* target);
    // A target by identity only (never checked for life).
    Tween& SetTarget(const void* key);
    Tween& SetId(std::string id);

    Tween& OnStart(Callback cb);
    Tween& OnUpdate(Callback cb);
    Tween& OnStepComplete(Callback cb);
    Tween& OnComplete(Callback cb);
    Tween& OnKill(Callback cb);

    // ---- control
    // Ends the tween; with `complete` it first jumps to its end value (OnComplete runs). OnKill runs.
    void Kill(bool complete = false);
    // Jumps to the end (OnComplete); killed afterwards unless auto-kill is off.
    void Complete();
    void Pause();
    void Play();
    // Back to the start (start value, delay again) and playing.
    void Restart(bool includeDelay = true);
    void TogglePause();

    // ---- queries
    bool IsActive() const;  // not killed
    bool IsPlaying() const; // active, not paused and not complete
    bool IsComplete() const;
    // Seconds played since the start (after the delay), across loops or within the current loop.
    float Elapsed(bool includeLoops = true) const;
    // One loop, or all loops (infinity for infinite loops).
    float Duration(bool includeLoops = true) const;
    int CompletedLoops() const;
    float Delay() const;

    // ---- makers of generic tweens (the target is unset; SetTarget to tie it to an object)
    static Tween To(std::function<float()> getter, std::function<void(float)> setter, float end,
                    float duration);
    static Tween To(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 end, float duration);
    static Tween To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 end, float duration);
    static Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color end,
                    float duration);
    static Tween ToAlpha(std::function<Color()> getter, std::function<void(Color)> setter, float endAlpha,
                         float duration);

    explicit operator bool() const { return IsActive(); }
    bool operator==(const Tween& o) const {
        return _runner == o._runner && _slot == o._slot && _gen == o._gen;
    }

    // Internal: the handle's pool entry.
    Tween(uint32_t runner, uint32_t slot, uint32_t gen) : _runner(runner), _slot(slot), _gen(gen) {}
    uint32_t RunnerSerial() const { return _runner; }
    uint32_t Slot() const { return _slot; }
    uint32_t Generation() const { return _gen; }

protected:
    TweenRunner* Runner() const;

    uint32_t _runner = 0;
    uint32_t _slot = 0;
    uint32_t _gen = 0;
};

} // namespace es
