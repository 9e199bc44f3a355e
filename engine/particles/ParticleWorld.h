// The per-world particle runner: simulates every enabled ParticleSystem at Stage::Particles, then
// delivers the frame's particle-collision notices; at Stage::Render it hands each enabled
// ParticleSystemRenderer's quads to the world's RenderSystem (when it has a real renderer).
#pragma once

#include "engine/core/ComponentList.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

#include <vector>

namespace es {

class ParticleSystem;
class ParticleSystemRenderer;

class ParticleWorld : public WorldService {
public:
    explicit ParticleWorld(World& world);
    ~ParticleWorld() override;

    // Enabled systems on active objects, in the order they were enabled.
    const std::vector<ParticleSystem*>& Systems() const { return _systems.Items(); }

    void Add(ParticleSystem* system);
    void Remove(ParticleSystem* system);
    void Add(ParticleSystemRenderer* renderer);
    void Remove(ParticleSystemRenderer* renderer);

private:
    void Step();
    void DeliverNotices();
    void Draw();

    World& _world;
    World::StageId _stage = 0, _drawStage = 0;
    ComponentList<ParticleSystem> _systems;
    ComponentList<ParticleSystemRenderer> _renderers;
    std::vector<Ref<ParticleSystem>> _stepping; // scratch: the systems of this step
    struct Notice {
        Ref<GameObject> system;
        Ref<GameObject> hit;
    };
    static constexpr size_t NOTICE_ROOM = 64; // reserved: a frame's notices allocate nothing
    std::vector<Notice> _notices;             // scratch
    std::vector<Ref<Behaviour>> _receivers;   // scratch
};

} // namespace es
