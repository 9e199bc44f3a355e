/*
 * Builds move, jump and shake tweens for a rigid body. The makers capture a Ref to the body in a
 * getter that reads its position and a setter that calls MovePosition, and wrap the two in a
 * plugin. Make then creates the tween on the runner of the body's world and sets the body as
 * target.
 */
#include "engine/tween/RigidbodyTweens.h"

#include "engine/core/Check.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/PathPlugins.h"
#include "engine/tween/TweenRunner.h"
#include "engine/tween/ValuePlugin.h"

namespace es {

namespace {
Tween Make(Rigidbody* body, std::unique_ptr<TweenPlugin> plugin, float duration) {
    ES_ASSERT(body != nullptr, "a rigid-body tween needs a body (it was null)");
    // The final `true` sets these tweens apart from the transform ones, which leave it out.
    Tween t = TweenRunner::Of(body->gameObject()->world()).Create(std::move(plugin), duration, true);
    t.SetTarget(static_cast<Object*>(body));
    return t;
}
} // namespace

Tween DOMove(Rigidbody* body, Vec3 end, float duration) {
    Ref<Rigidbody> r(body);
    return Make(body,
                std::make_unique<ValuePlugin<Vec3>>([r] { return r->position(); },
                                                    [r](Vec3 p) { r->MovePosition(p); }, end),
                duration);
}

Tween DOJump(Rigidbody* body, Vec3 end, float jumpPower, int numJumps, float duration) {
    Ref<Rigidbody> r(body);
    return Make(body,
                std::make_unique<JumpPlugin>([r] { return r->position(); },
                                             [r](Vec3 p) { r->MovePosition(p); }, end, jumpPower, numJumps),
                duration);
}

Tween DOShakePosition(Rigidbody* body, float duration, float strength, int vibrato, float randomness,
                      bool snapping, bool fadeOut) {
    // Wrapping in Vec3 selects the overload below; passing the float on would call this one again.
    return DOShakePosition(body, duration, Vec3(strength), vibrato, randomness, snapping, fadeOut);
}

Tween DOShakePosition(Rigidbody* body, float duration, Vec3 strength, int vibrato, float randomness,
                      bool snapping, bool fadeOut) {
    Ref<Rigidbody> r(body);
    // The duration goes in twice: the plugin derives its number of waypoints from it, and the
    // runner needs it as the tween's length.
    return Make(body,
                std::make_unique<ShakePlugin>([r] { return r->position(); },
                                              [r](Vec3 p) { r->MovePosition(p); }, duration, strength,
                                              vibrato, randomness, snapping, fadeOut),
                duration);
}

} // namespace es
