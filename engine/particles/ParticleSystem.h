// Particles: the ParticleSystem component (fire, sparks, impacts, auras, puffs, bubbles). A system
// emits particles over time and in bursts from a shape, moves them under gravity and optional
// velocity, fades their colour and size over their life, and may collide them with the physics
// world, telling both sides through OnParticleCollision. Systems are simulated after the tweens
// (Stage::Particles) with the scaled frame time (or the unscaled one with useUnscaledTime),
// drawing every random value from the engine Random, so a seeded run repeats exactly. Play, Stop
// and Clear also reach the systems on descendant objects unless told otherwise.
//
// Drawing: a ParticleSystemRenderer on the same object turns the particles into camera-facing
// quads each frame and submits them to the world's RenderSystem (ParticleSystemRenderer.h); other
// readers get world-space particles from ForEachParticle or WriteBillboards.
//
// Content (every key optional; MinMaxCurve = number or {"min": a, "max": b}, MinMaxGradient =
// colour or {"min": colour, "max": colour}):
//   {"type": "ParticleSystem",
//    "duration": 5, "looping": true, "startDelay": 0, "startLifetime": {"min": 0.5, "max": 1.0},
//    "startSpeed": 5, "startSize": 1, "startRotation": 0, "startColor": "#ffaa00",
//    "gravityModifier": 0, "simulationSpace": "Local" | "World", "maxParticles": 1000,
//    "playOnAwake": true, "useUnscaledTime": false,
//    "emission": {"enabled": true, "rateOverTime": 20,
//                 "bursts": [{"time": 0, "count": 30, "cycles": 1, "interval": 0.01}]},
//    "shape": {"enabled": true, "shapeType": "Cone" | "Sphere" | "Hemisphere" | "Box" | "Edge",
//              "angle": 25, "radius": 1, "radiusThickness": 1, "scale": [1, 1, 1],
//              "position": [0, 0, 0], "rotation": [0, 0, 0], "randomDirectionAmount": 0},
//    "colorOverLifetime": {"enabled": true, "keys": [{"time": 0, "color": [1, 1, 1, 1]},
//                                                    {"time": 1, "color": [1, 1, 1, 0]}]},
//    "sizeOverLifetime": {"enabled": true, "from": 1, "to": 0, "keys": [{"time": 0, "value": 1}]},
//    "velocityOverLifetime": {"enabled": true, "velocity": [0, 1, 0], "space": "Local"},
//    "collision": {"enabled": true, "collidesWith": ["Enemy", "Decors"], "bounce": 0.5,
//                  "dampen": 0, "lifetimeLoss": 1, "radiusScale": 1, "minKillSpeed": 0,
//                  "sendCollisionMessages": true, "collidesWithTriggers": false}}
//
// Bad values (a negative lifetime, duration or rate, maxParticles below 1, a negative burst count)
// are clamped to the nearest sound value and reported once per system with the object's path.
//
// States: Play starts emitting (after startDelay) and makes isPlaying true; Stop with StopEmitting
// ends emission while the living particles run out, and isPlaying stays true until the last one
// dies; StopEmittingAndClear removes them at once. A system that does not loop stops emitting
// after `duration` by itself.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/particles/MinMaxCurve.h"
#include "engine/particles/ParticleModules.h"

#include <cstdint>
#include <string>
#include <vector>

namespace es {

class Collider;
class ParticleWorld;

// One living particle, in the system's simulation space (the emitter's frame for Local: its
// position and rotation, not its scale; the world for World).
struct Particle {
    Vec3 position{0};
    Vec3 velocity{0};        // units per second, without velocityOverLifetime
    float startLifetime = 1; // seconds
    float remainingLifetime = 1;
    float startSize = 1; // world units (diameter)
    float size = 1;      // after sizeOverLifetime
    float rotation = 0;  // degrees about the view direction
    Color startColor = Color::White();
    Color color = Color::White(); // after colorOverLifetime
    float gravityModifier = 0;
    uint32_t randomSeed = 0;
    // 0 when born .. 1 when it dies.
    float NormalizedAge() const {
        return startLifetime > 0 ? 1.0f - remainingLifetime / startLifetime : 1.0f;
    }
};

// What the renderer needs of one particle, in world space.
struct ParticleView {
    Vec3 position;
    float size;     // diameter, world units
    float rotation; // degrees about the view direction
    Color color;
};

// One corner of a camera-facing quad: four per particle (bottom-left, bottom-right, top-right,
// top-left), drawn as the triangles 0-1-2 and 0-2-3.
struct BillboardVertex {
    Vec3 position;
    Vec2 uv;
    Color color;
};

// A particle's hit this frame. The pointers are valid during the frame the event was recorded.
struct ParticleCollisionEvent {
    Vec3 intersection{0}; // world point of contact
    Vec3 normal{0};       // world surface normal at the contact
    Vec3 velocity{0};     // the particle's world velocity when it hit (units per second)
    Collider* collider = nullptr;
    Component* colliderComponent = nullptr; // the same collider as a Component
};

class ParticleSystem : public Behaviour {
public:
    // ---- main settings
    float duration = 5; // seconds of one cycle, >= 0.05
    bool looping = true;
    MinMaxCurve startDelay{0};    // seconds before emission starts on Play
    MinMaxCurve startLifetime{5}; // seconds, >= 0
    MinMaxCurve startSpeed{5};    // units per second along the shape's direction
    MinMaxCurve startSize{1};     // diameter in world units
    MinMaxCurve startRotation{0}; // degrees
    MinMaxGradient startColor;
    MinMaxCurve gravityModifier{0}; // multiple of the project's gravity
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    int maxParticles = 1000;      // >= 1; emission stops while this many are alive
    // Particles (and collision hits) a system has room for from its Awake (the usual systems hold a
    // few dozen), so that emitting in play does not grow its lists frame after frame.
    static constexpr size_t PARTICLE_ROOM = 256;
    bool playOnAwake = true;      // Play when the object becomes active
    bool useUnscaledTime = false; // simulate with Time::unscaledDeltaTime

    EmissionModule emission;
    ShapeModule shape;
    ColorOverLifetimeModule colorOverLifetime;
    SizeOverLifetimeModule sizeOverLifetime;
    VelocityOverLifetimeModule velocityOverLifetime;
    CollisionModule collision;

    // ---- control (withChildren also reaches the systems on active descendants)
    // Starts (or resumes, or restarts emission of a stopping system); does nothing while playing.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    // Freezes the simulation until Play.
    void Pause(bool withChildren = true);
    // Removes every living particle; the emission state is kept.
    void Clear(bool withChildren = true);
    // Emits `count` particles now, whether playing or not (up to maxParticles).
    void Emit(int count);

    bool isPlaying() const { return _playing && !_paused; }
    bool isEmitting() const { return _playing && _emitting && !_paused; }
    bool isPaused() const { return _paused; }
    bool isStopped() const { return !_playing && !_paused && _particles.empty(); }
    // Living particles, or still going to emit; with children, of any descendant too.
    bool IsAlive(bool withChildren = true) const;
    int particleCount() const { return static_cast<int>(_particles.size()); }
    // Seconds into the current cycle (0..duration); stays 0 during the start delay.
    float time() const { return _time; }

    // This frame's hits on `other` (an object whose collider a particle hit) into `out` (cleared
    // first); returns how many. Empty unless collision.sendCollisionMessages is on.
    int GetCollisionEvents(GameObject* other, std::vector<ParticleCollisionEvent>& out) const;

    // ---- reading the particles (rendering, tools)
    const std::vector<Particle>& Particles() const { return _particles; }
    // A particle's world position.
    Vec3 WorldPosition(const Particle& p) const;
    template <class F> void ForEachParticle(F&& f) const {
        for (const Particle& p : _particles)
            f(ParticleView{WorldPosition(p), p.size, p.rotation, p.color});
    }
    // Appends four corners per particle, facing a camera whose world right and up are given.
    void WriteBillboards(Vec3 cameraRight, Vec3 cameraUp, std::vector<BillboardVertex>& out) const;

    // ---- engine
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Advances the system by `dt` seconds (called by ParticleWorld each frame).
    void Simulate(float dt);

    static void Reflect(Reflector<ParticleSystem>& r);

private:
    friend class ParticleWorld;
    struct HitRecord {
        Ref<GameObject> object;
        Ref<Component> collider;
        Vec3 intersection, normal, velocity;
    };

    void Validate();
    void Warn(uint32_t bit, const std::string& what);
    void StartPlaying();
    void AdvanceEmission(float dt);
    // Fires the bursts due up to `to` seconds into the cycle.
    void FireBursts(float to);
    void UpdateParticles(float dt);
    // Sweeps each particle from _oldWorld to its new place against the physics world.
    void CollideParticles(Vec3 extraVelocity);
    void EmitOne();
    // The emitter frame: world position and rotation of the object.
    Vec3 FramePosition() const;
    Quat FrameRotation() const;

    std::vector<Particle> _particles;
    std::vector<Vec3> _oldWorld;  // scratch: world positions before the step
    std::vector<HitRecord> _hits; // this frame's
    std::vector<int> _burstFired; // firings of each burst in this cycle
    ParticleWorld* _service = nullptr;
    float _time = 0;
    float _delayLeft = 0;
    float _emitAccumulator = 0;
    bool _playing = false;
    bool _emitting = false;
    bool _paused = false;
    uint32_t _warned = 0; // bits of the bad settings already reported
};

} // namespace es
