// AnimatorSystem: the world service that advances every enabled Animator once per frame at
// Stage::Animators with the scaled frame time.
#pragma once

#include "engine/core/ComponentList.h"
#include "engine/core/World.h"

namespace es {

class Animator;

class AnimatorSystem : public WorldService {
public:
    explicit AnimatorSystem(World& world);
    ~AnimatorSystem() override;

    void Add(Animator* a);
    void Remove(Animator* a);
    int Count() const;

private:
    void Update();

    World& _world;
    World::StageId _stage;
    ComponentList<Animator> _animators;
};

} // namespace es
