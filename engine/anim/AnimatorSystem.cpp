/*
 * Hooks a per-frame update into the world's animator stage and passes the same frame time to each
 * registered Animator, for as long as the service lives.
 */
#include "engine/anim/AnimatorSystem.h"

#include "engine/anim/Animator.h"
#include "engine/core/Guard.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace es {

AnimatorSystem::AnimatorSystem(World& world) : _world(world) {
    _stage = world.AddStage(Stage::Animators, [this] { Update(); });
}

AnimatorSystem::~AnimatorSystem() {
    // The stage callback captures `this`, so it must not outlive the service.
    _world.RemoveStage(_stage);
}

void AnimatorSystem::Add(Animator* a) {
    _animators.Add(a);
}

void AnimatorSystem::Remove(Animator* a) {
    _animators.Remove(a);
}

int AnimatorSystem::Count() const {
    return _animators.Count();
}

void AnimatorSystem::Update() {
    float dt = Time::deltaTime;
    _animators.ForEach([&](Animator& a) { Guarded(&a, "Animator", [&] { a.Advance(dt); }); });
}

} // namespace es
