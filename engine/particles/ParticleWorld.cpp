/*
 * Runs the particle components of one world from two stage callbacks. Step simulates the
 * registered systems, then turns the hits they recorded into OnParticleCollision calls, first on
 * the system's object and then on the object hit. Draw asks each renderer for its mesh and submits
 * it. The calls may destroy objects, so systems, notices and receivers are held as Ref handles and
 * looked up again before use.
 */
#include "engine/particles/ParticleWorld.h"

#include "engine/core/Guard.h"
#include "engine/core/Time.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleSystemRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

#include <algorithm>

namespace es {

ParticleWorld::ParticleWorld(World& world) : _world(world) {
    _notices.reserve(NOTICE_ROOM);
    _receivers.reserve(NOTICE_ROOM);
    _stage = _world.AddStage(Stage::Particles, [this] { Step(); });
    // After the RenderSystem gathers its draws (the start of the stage), before it draws (the end).
    _drawStage = _world.AddStage(
        Stage::Render, [this] { Draw(); }, 0);
}

// Both callbacks capture this, so they must not outlive the service.
ParticleWorld::~ParticleWorld() {
    _world.RemoveStage(_stage);
    _world.RemoveStage(_drawStage);
}

void ParticleWorld::Add(ParticleSystemRenderer* renderer) {
    _renderers.Add(renderer);
}

void ParticleWorld::Remove(ParticleSystemRenderer* renderer) {
    _renderers.Remove(renderer);
}

void ParticleWorld::Draw() {
    if (_renderers.Empty()) return;
    RenderSystem* rs = _world.FindService<RenderSystem>();
    Renderer* renderer = rs ? rs->GetRenderer() : nullptr;
    Camera* camera = Camera::main();
    // Leaving here also saves building meshes that nothing would draw.
    if (!renderer || renderer->IsNull() || !camera) return;
    Vec3 eye = camera->transform()->position();
    Quat turn = camera->transform()->rotation();
    _renderers.ForEach([&](ParticleSystemRenderer& r) {
        const Mesh* mesh = r.BuildMesh(eye, turn);
        if (!mesh) return;
        DrawCommand c;
        c.mesh = mesh;
        c.material = r.DrawnMaterial();
        c.castShadows = false;
        renderer->Submit(c);
    });
}

void ParticleWorld::Add(ParticleSystem* system) {
    _systems.Add(system);
}

void ParticleWorld::Remove(ParticleSystem* system) {
    _systems.Remove(system);
}

void ParticleWorld::Step() {
    // The simulation runs no game code; the notices after it may enable, disable or destroy
    // systems, so they walk handles taken before.
    _stepping.clear();
    _systems.ForEach([&](ParticleSystem& ps) { _stepping.push_back(&ps); });
    for (auto& ref : _stepping) {
        ParticleSystem* ps = ref.Get();
        if (!ps) continue;
        float dt = ps->useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime;
        Guarded(ps, "ParticleSystem.Simulate", [&] { ps->Simulate(dt); });
    }
    DeliverNotices();
}

// Notices are gathered from all systems before the first is delivered, so handlers cannot disturb
// the hit lists while they are read.
void ParticleWorld::DeliverNotices() {
    _notices.clear();
    for (auto& ref : _stepping) {
        ParticleSystem* ps = ref.Get();
        if (!ps || ps->_hits.empty()) continue;
        // Once per hit object per frame, in the order of the first hit.
        size_t first = _notices.size();
        // Five hits on a wall and two on a crate give two notices. The search starts at this
        // system's first notice, so another system hitting the same wall still gets its own.
        for (auto& h : ps->_hits) {
            GameObject* hit = h.object.Get();
            if (!hit) continue;
            bool seen = false;
            for (size_t i = first; i < _notices.size() && !seen; ++i)
                seen = _notices[i].hit.Get() == hit;
            if (!seen) _notices.push_back({ps->gameObject(), hit});
        }
    }
    auto deliver = [this](GameObject* to, GameObject* other) {
        _receivers.clear();
        // The receivers are copied out first because a handler may add or remove components on
        // this object; each is checked again just before its call.
        for (auto& c : to->Components())
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) _receivers.push_back(b);
        for (auto& ref : _receivers) {
            Behaviour* b = ref.Get();
            if (!b || !b->isActiveAndEnabled()) continue;
            Guarded(b, "OnParticleCollision", [&] { b->OnParticleCollision(other); });
        }
    };
    for (size_t i = 0; i < _notices.size(); ++i) {
        GameObject* system = _notices[i].system.Get();
        GameObject* hit = _notices[i].hit.Get();
        if (!system || !hit) continue;
        deliver(system, hit);
        // The first delivery may have destroyed either object, so both are looked up again; if one
        // is gone, the other side is not told.
        hit = _notices[i].hit.Get();
        system = _notices[i].system.Get();
        if (system && hit) deliver(hit, system);
    }
}

} // namespace es
