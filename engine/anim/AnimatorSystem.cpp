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
    _world.RemoveStage(_stage);
}

void AnimatorSystem::Add(Animator* a) {
    if (std::find(_animators.begin(), _animators.end(), a) == _animators.end()) _animators.push_back(a);
}

void AnimatorSystem::Remove(Animator* a) {
    auto it = std::find(_animators.begin(), _animators.end(), a);
    if (it == _animators.end()) return;
    if (_updating)
        *it = nullptr;
    else
        _animators.erase(it);
}

int AnimatorSystem::Count() const {
    return static_cast<int>(
        std::count_if(_animators.begin(), _animators.end(), [](Animator* a) { return a; }));
}

void AnimatorSystem::Update() {
    _updating = true;
    float dt = Time::deltaTime;
    for (size_t i = 0; i < _animators.size(); ++i) {
        Animator* a = _animators[i];
        if (a) Guarded(a, "Animator", [&] { a->Advance(dt); });
    }
    _updating = false;
    std::erase(_animators, nullptr);
}

} // namespace es
