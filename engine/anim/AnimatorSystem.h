// AnimatorSystem: the world service that advances every enabled Animator once per frame at
// Stage::Animators with the scaled frame time.
#pragma once

#include "engine/core/World.h"

#include <vector>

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
    std::vector<Animator*> _animators; // null where one left during an update
    bool _updating = false;
};

} // namespace es
