/*
 * Builds the tweens that move, scale, rotate, shake and punch a transform. The makers pair a
 * getter and a setter for one property, from Access or as their own lambdas, with a plugin that
 * computes the values, and pass the plugin to Make. Make creates the tween on the runner of the
 * transform's world and sets the transform as target. The path plugins read the start value later,
 * in Capture, not when the maker is called.
 */
#include "engine/tween/TransformTweens.h"

#include "engine/core/Check.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenRunner.h"
#include "engine/tween/ValuePlugin.h"

namespace es {

namespace {

Tween Make(Transform* t, std::unique_ptr<TweenPlugin> plugin, float duration) {
    ES_ASSERT(t != nullptr, "a transform tween needs a transform (it was null)");
    Tween tw = TweenRunner::Of(t->gameObject()->world()).Create(std::move(plugin), duration);
    tw.SetTarget(static_cast<Object*>(t));
    return tw;
}

// Getter and setter of one placement property, through a Ref so a dead transform is never touched.
struct Access {
    Ref<Transform> t;
    Vec3Getter Position() const {
        // `t = t` copies the Ref into the closure. Capturing `this` instead would leave the
        // closure pointing at an Access that is gone once the maker returns.
        return [t = t] { return t->position(); };
    }
    Vec3Setter SetPosition() const {
        return [t = t](Vec3 v) { t->position(v); };
    }
    Vec3Getter LocalPosition() const {
        return [t = t] { return t->localPosition(); };
    }
    Vec3Setter SetLocalPosition() const {
        return [t = t](Vec3 v) { t->localPosition(v); };
    }
    Vec3Getter LocalScale() const {
        return [t = t] { return t->localScale(); };
    }
    Vec3Setter SetLocalScale() const {
        return [t = t](Vec3 v) { t->localScale(v); };
    }
};

// `axis` is 0, 1 or 2 for x, y or z, and `local` picks the space for both reading and writing.
Tween MoveAxis(Transform* t, int axis, float end, float duration, bool local) {
    Ref<Transform> r(t);
    auto get = [r, axis, local] { return (local ? r->localPosition() : r->position())[axis]; };
    auto set = [r, axis, local](float v) {
        // The whole point is read afresh and one component replaced, so tweens on different axes
        // can run at once. From (1, 2, 3), an end of 5 on axis 1 finishes at (1, 5, 3).
        Vec3 p = local ? r->localPosition() : r->position();
        p[axis] = v;
        if (local)
            r->localPosition(p);
        else
            r->position(p);
    };
    return Make(t, std::make_unique<ValuePlugin<float>>(get, set, end), duration);
}

} // namespace

Tween DOMove(Transform* t, Vec3 end, float duration) {
    Access a{t};
    return Make(t, std::make_unique<ValuePlugin<Vec3>>(a.Position(), a.SetPosition(), end), duration);
}
Tween DOMoveX(Transform* t, float end, float duration) {
    return MoveAxis(t, 0, end, duration, false);
}
Tween DOMoveY(Transform* t, float end, float duration) {
    return MoveAxis(t, 1, end, duration, false);
}
Tween DOMoveZ(Transform* t, float end, float duration) {
    return MoveAxis(t, 2, end, duration, false);
}

Tween DOLocalMove(Transform* t, Vec3 end, float duration) {
    Access a{t};
    return Make(t, std::make_unique<ValuePlugin<Vec3>>(a.LocalPosition(), a.SetLocalPosition(), end),
                duration);
}
Tween DOLocalMoveX(Transform* t, float end, float duration) {
    return MoveAxis(t, 0, end, duration, true);
}
Tween DOLocalMoveY(Transform* t, float end, float duration) {
    return MoveAxis(t, 1, end, duration, true);
}
Tween DOLocalMoveZ(Transform* t, float end, float duration) {
    return MoveAxis(t, 2, end, duration, true);
}

Tween DOJump(Transform* t, Vec3 end, float jumpPower, int numJumps, float duration) {
    Access a{t};
    return Make(t, std::make_unique<JumpPlugin>(a.Position(), a.SetPosition(), end, jumpPower, numJumps),
                duration);
}
// The hop is added to the local position, so it rises along the parent's up axis and tilts with
// the parent.
Tween DOLocalJump(Transform* t, Vec3 end, float jumpPower, int numJumps, float duration) {
    Access a{t};
    return Make(
        t, std::make_unique<JumpPlugin>(a.LocalPosition(), a.SetLocalPosition(), end, jumpPower, numJumps),
        duration);
}

Tween DOScale(Transform* t, Vec3 end, float duration) {
    Access a{t};
    return Make(t, std::make_unique<ValuePlugin<Vec3>>(a.LocalScale(), a.SetLocalScale(), end), duration);
}
Tween DOScale(Transform* t, float end, float duration) {
    // Vec3(end) puts the same scale on all three axes and selects the overload above.
    return DOScale(t, Vec3(end), duration);
}

// Fast turns the angles into one end rotation when the tween starts and slerps to it.
// FastBeyond360 interpolates the angles, so going from 0 to 720 about one axis makes two full
// turns.
Tween DORotate(Transform* t, Vec3 endEuler, float duration, RotateMode mode) {
    Ref<Transform> r(t);
    return Make(t,
                std::make_unique<RotationPlugin>([r] { return r->rotation(); },
                                                 [r](Quat q) { r->rotation(q); }, endEuler, mode),
                duration);
}
Tween DOLocalRotate(Transform* t, Vec3 endEuler, float duration, RotateMode mode) {
    Ref<Transform> r(t);
    return Make(t,
                std::make_unique<RotationPlugin>([r] { return r->localRotation(); },
                                                 [r](Quat q) { r->localRotation(q); }, endEuler, mode),
                duration);
}
Tween DORotateQuaternion(Transform* t, Quat end, float duration) {
    Ref<Transform> r(t);
    // The end is normalized here because the plugin hands it to the setter unchanged once e
    // reaches 1.
    return Make(t,
                std::make_unique<RotationPlugin>([r] { return r->rotation(); },
                                                 [r](Quat q) { r->rotation(q); }, glm::normalize(end)),
                duration);
}
Tween DOLocalRotateQuaternion(Transform* t, Quat end, float duration) {
    Ref<Transform> r(t);
    return Make(t,
                std::make_unique<RotationPlugin>([r] { return r->localRotation(); },
                                                 [r](Quat q) { r->localRotation(q); }, glm::normalize(end)),
                duration);
}
Tween DOLookAt(Transform* t, Vec3 towards, float duration, Vec3 up) {
    Ref<Transform> r(t);
    // Evaluated in Capture, so the direction is taken from where the transform stands at the
    // start. Moving the transform while the tween runs does not update the end rotation.
    std::function<Quat()> end = [r, towards, up] { return Q::LookRotation(towards - r->position(), up); };
    return Make(t,
                std::make_unique<RotationPlugin>([r] { return r->rotation(); },
                                                 [r](Quat q) { r->rotation(q); }, std::move(end)),
                duration);
}

Tween DOShakePosition(Transform* t, float duration, float strength, int vibrato, float randomness,
                      bool snapping, bool fadeOut) {
    return DOShakePosition(t, duration, Vec3(strength), vibrato, randomness, snapping, fadeOut);
}
Tween DOShakePosition(Transform* t, float duration, Vec3 strength, int vibrato, float randomness,
                      bool snapping, bool fadeOut) {
    Access a{t};
    // The plugin gets the duration as well, to turn vibrato per second into a number of waypoints:
    // 10 over 2 seconds gives 20.
    return Make(t,
                std::make_unique<ShakePlugin>(a.LocalPosition(), a.SetLocalPosition(), duration, strength,
                                              vibrato, randomness, snapping, fadeOut),
                duration);
}
Tween DOShakeScale(Transform* t, float duration, float strength, int vibrato, float randomness,
                   bool fadeOut) {
    Access a{t};
    // Snapping is off, since rounding would make the scale jump between whole numbers. The offset
    // is added to the scale: strength 0.2 around 1 stays between 0.8 and 1.2.
    return Make(t,
                std::make_unique<ShakePlugin>(a.LocalScale(), a.SetLocalScale(), duration, Vec3(strength),
                                              vibrato, randomness, false, fadeOut),
                duration);
}
Tween DOPunchPosition(Transform* t, Vec3 punch, float duration, int vibrato, float elasticity) {
    Access a{t};
    // Vibrato times duration, rounded, is the number of half-swings: 10 over 0.25 seconds is 2.5,
    // which becomes 3.
    return Make(t,
                std::make_unique<PunchPlugin>(a.LocalPosition(), a.SetLocalPosition(), duration, punch,
                                              vibrato, elasticity),
                duration);
}
Tween DOPunchScale(Transform* t, Vec3 punch, float duration, int vibrato, float elasticity) {
    Access a{t};
    // The punch is added, not multiplied: 0.2 on a scale of 1 stays below 1.2 and, with elasticity
    // 1, above 0.8.
    return Make(t,
                std::make_unique<PunchPlugin>(a.LocalScale(), a.SetLocalScale(), duration, punch, vibrato,
                                              elasticity),
                duration);
}

} // namespace es
