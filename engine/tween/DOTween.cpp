/*
 * Passes world-wide tween requests on to the TweenRunner service of the current world. Killing and
 * querying go through CurrentRunner and answer 0 or false when no world is current, whereas
 * Sequence gets its runner from TweenRunner::Of.
 */
#include "engine/tween/DOTween.h"

#include "engine/core/Object.h"
#include "engine/tween/TweenRunner.h"

namespace es {

namespace {
TweenRunner* CurrentRunner() {
    World* w = World::Current();
    return w ? &w->Service<TweenRunner>() : nullptr;
}
} // namespace

es::Sequence DOTween::Sequence() {
    return es::Sequence(TweenRunner::Of(nullptr).CreateSequence());
}

int DOTween::Kill(const Object* target, bool complete) {
    // The cast selects the const void* overload; without it this function would call itself
    // endlessly. Targets are thus matched as plain addresses.
    return Kill(static_cast<const void*>(target), complete);
}

int DOTween::Kill(const void* targetKey, bool complete) {
    auto* r = CurrentRunner();
    return r ? r->KillTargets(targetKey, complete) : 0;
}

int DOTween::KillById(const std::string& id, bool complete) {
    auto* r = CurrentRunner();
    return r ? r->KillById(id, complete) : 0;
}

int DOTween::KillAll(bool complete) {
    auto* r = CurrentRunner();
    return r ? r->KillAll(complete) : 0;
}

bool DOTween::IsTweening(const Object* target, bool alsoCheckIfPlaying) {
    return IsTweening(static_cast<const void*>(target), alsoCheckIfPlaying);
}

bool DOTween::IsTweening(const void* targetKey, bool alsoCheckIfPlaying) {
    auto* r = CurrentRunner();
    return r && r->IsTweening(targetKey, alsoCheckIfPlaying);
}

int DOTween::TotalActiveTweens() {
    auto* r = CurrentRunner();
    return r ? r->ActiveCount() : 0;
}

} // namespace es
