/*
 * Runs one particle effect, from its settings to camera-facing quads. Simulate is the step: it
 * drops the previous hits, clamps the settings, moves, collides and ages the live particles, and
 * only then emits, so a newborn is first moved on the following step. Particle positions and
 * velocities stay in the frame chosen by simulationSpace, and collision and drawing convert local
 * ones through the transform. The flags _playing, _emitting and _paused steer each step; a system
 * that stops emitting keeps playing until its last particle is gone. OnEnable registers with
 * ParticleWorld, and OnDisable withdraws and resets the playback state.
 */
#include "engine/particles/ParticleSystem.h"

#include "engine/content/ProjectSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleCodecs.h"
#include "engine/particles/ParticleWorld.h"
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

namespace es {

namespace {

// AdvanceEmission takes one loop turn per cycle crossed, so this floor bounds the work: a 1 s step
// crosses at most about 20 cycles.
constexpr float MIN_DURATION = 0.05f;
// With cycles = 0 only the growing firing time ends the loop in FireBursts, so the interval must
// stay above zero.
constexpr float MIN_BURST_INTERVAL = 0.01f;

// Distinct bits, so that _warned can remember each kind of warning separately.
enum WarnBits : uint32_t {
    WARN_LIFETIME = 1,
    WARN_MAX_PARTICLES = 2,
    WARN_RATE = 4,
    WARN_DURATION = 8,
    WARN_BURST = 16,
};

// Yields null for a null component or one that is not a Collider.
Collider* ColliderOf(Component* c) {
    return dynamic_cast<Collider*>(c);
}

Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Points and directions of the shape, before its offset.
void SampleShape(const ShapeModule& s, Vec3& pos, Vec3& dir) {
    float radius = std::max(0.0f, s.radius);
    float thickness = Clamp01(s.radiusThickness);
    switch (s.shapeType) {
    case ParticleSystemShapeType::Cone: {
        float theta = Random::Range(0.0f, 2.0f * PI);
        // Drawing the squared radius uniformly and taking the root spreads points evenly over the
        // area; a plain uniform radius would crowd the centre. Thickness 0.5 draws from 0.25..1,
        // giving radii from 0.5 to 1 of the full radius.
        float inner = 1.0f - thickness; // as a fraction of the radius
        float r01 = std::sqrt(Random::Range(inner * inner, 1.0f));
        if (radius <= 0) r01 = std::sqrt(Random::value()); // a point source spreads over the whole cone
        // The lean grows with the distance from the centre: at angle 25, a point halfway out leans
        // 12.5 degrees.
        float lean = std::clamp(s.angle, 0.0f, 90.0f) * Deg2Rad * r01;
        Vec3 radial(std::cos(theta), std::sin(theta), 0);
        pos = radial * (r01 * radius);
        dir = Vec3(radial.x * std::sin(lean), radial.y * std::sin(lean), std::cos(lean));
        break;
    }
    case ParticleSystemShapeType::Sphere:
    case ParticleSystemShapeType::Hemisphere: {
        dir = Random::onUnitSphere();
        // Mirroring the lower half keeps the directions evenly spread and needs no second draw.
        if (s.shapeType == ParticleSystemShapeType::Hemisphere && dir.z < 0) dir.z = -dir.z;
        float inner = 1.0f - thickness;
        // The cube root does for volume what the square root does for the disc. Thickness 0.5
        // draws from 0.125..1, so radii again run from 0.5 to 1.
        float r01 = std::cbrt(Random::Range(inner * inner * inner, 1.0f));
        pos = dir * (r01 * radius);
        break;
    }
    case ParticleSystemShapeType::Box: {
        pos = Vec3(Random::Range(-0.5f, 0.5f) * s.scale.x, Random::Range(-0.5f, 0.5f) * s.scale.y,
                   Random::Range(-0.5f, 0.5f) * s.scale.z);
        dir = V3::forward;
        break;
    }
    case ParticleSystemShapeType::Edge: {
        pos = Vec3(Random::Range(-radius, radius), 0, 0);
        dir = V3::up;
        break;
    }
    }
}

// Runs `f` on each system of `root`'s tree, root included; true when the root was among them. The
// list goes into a buffer kept between calls, so playing or stopping a tree allocates nothing (a
// call made from inside `f` gets a buffer of its own).
std::vector<ParticleSystem*>& TreeSpare() {
    // Held outside the template because a static inside EachInTree would be a separate buffer for
    // each lambda type.
    static thread_local std::vector<ParticleSystem*> spare; // one for every use below
    return spare;
}
template <class F> bool EachInTree(const ParticleSystem& root, F&& f) {
    std::vector<ParticleSystem*>& spare = TreeSpare();
    std::vector<ParticleSystem*> all = std::move(spare);
    all.clear();
    root.GetComponentsInChildren(all);
    // Callers rely on this result: when the walk did not include the root, they go on to handle it
    // themselves.
    bool hasRoot = false;
    for (ParticleSystem* ps : all) {
        f(ps);
        hasRoot = hasRoot || ps == &root;
    }
    spare = std::move(all);
    return hasRoot;
}

} // namespace

// ---- control ------------------------------------------------------------------------------------

void ParticleSystem::Play(bool withChildren) {
    // Each system gets Play(false); passing true would make every child walk its own subtree
    // again.
    if (withChildren) {
        if (EachInTree(*this, [](ParticleSystem* ps) { ps->Play(false); })) return;
    }
    // Resuming a playing system keeps its time, delay and particles, even if it had already
    // stopped emitting. One that was paused without playing goes on to a normal start.
    if (_paused) {
        _paused = false;
        if (_playing) return;
    }
    // A system that is only letting its last particles run out gets past this check and starts a
    // new cycle with those particles still alive.
    if (_playing && _emitting) return;
    StartPlaying();
}

// Resets the clock and emission state but leaves existing particles alone. The start delay is
// drawn once per start, so later loops do not wait again.
void ParticleSystem::StartPlaying() {
    Validate();
    _playing = true;
    _emitting = true;
    _paused = false;
    _time = 0;
    _emitAccumulator = 0;
    _burstFired.assign(emission.bursts.size(), 0);
    _delayLeft = std::max(0.0f, startDelay.Sample());
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    if (withChildren) {
        if (EachInTree(*this, [&](ParticleSystem* ps) { ps->Stop(false, behavior); })) return;
    }
    // With StopEmitting, live particles keep _playing set and Simulate clears it after the last
    // one dies. Pause is lifted too, since a paused system would never age them.
    _emitting = false;
    _paused = false;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) _particles.clear();
    if (_particles.empty()) _playing = false;
}

void ParticleSystem::Pause(bool withChildren) {
    if (withChildren) {
        if (EachInTree(*this, [](ParticleSystem* ps) { ps->Pause(false); })) return;
    }
    _paused = true;
}

void ParticleSystem::Clear(bool withChildren) {
    if (withChildren) {
        if (EachInTree(*this, [](ParticleSystem* ps) { ps->Clear(false); })) return;
    }
    _particles.clear();
    // While still emitting, the system carries on from its current time with no particles.
    if (!_emitting) _playing = false;
}

void ParticleSystem::Emit(int count) {
    // Works on a stopped system too, because Simulate moves particles whatever _playing says.
    // EmitOne relies on the clamped settings, hence Validate first; a count of zero or less emits
    // nothing.
    Validate();
    for (int i = 0; i < count; ++i)
        EmitOne();
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    // Particles are checked as well as the flag, since Emit can create them without starting
    // playback.
    if (_playing || !_particles.empty()) return true;
    if (!withChildren) return false;
    bool alive = false;
    EachInTree(*this, [&](ParticleSystem* ps) { alive = alive || (ps != this && ps->IsAlive(false)); });
    return alive;
}

int ParticleSystem::GetCollisionEvents(GameObject* other, std::vector<ParticleCollisionEvent>& out) const {
    out.clear();
    for (const HitRecord& h : _hits) {
        // A null `other` matches nothing, so records whose object handle yields null are never
        // reported.
        if (h.object.Get() != other || other == nullptr) continue;
        ParticleCollisionEvent e;
        e.intersection = h.intersection;
        e.normal = h.normal;
        e.velocity = h.velocity;
        e.colliderComponent = h.collider.Get();
        e.collider = ColliderOf(h.collider.Get());
        out.push_back(e);
    }
    return static_cast<int>(out.size());
}

// ---- reading ------------------------------------------------------------------------------------

Vec3 ParticleSystem::FramePosition() const {
    return transform()->position();
}
Quat ParticleSystem::FrameRotation() const {
    return transform()->rotation();
}

// Applies no scale: EmitOne has already multiplied the birth offset by the transform's scale.
Vec3 ParticleSystem::WorldPosition(const Particle& p) const {
    if (simulationSpace == ParticleSystemSimulationSpace::World) return p.position;
    return FramePosition() + FrameRotation() * p.position;
}

void ParticleSystem::WriteBillboards(Vec3 cameraRight, Vec3 cameraUp,
                                     std::vector<BillboardVertex>& out) const {
    bool local = simulationSpace == ParticleSystemSimulationSpace::Local;
    Vec3 fp = local ? FramePosition() : Vec3(0);
    Quat fr = local ? FrameRotation() : Q::identity;
    for (const Particle& p : _particles) {
        Vec3 c = local ? fp + fr * p.position : p.position;
        float half = p.size * 0.5f;
        float a = p.rotation * Deg2Rad;
        float cs = std::cos(a), sn = std::sin(a);
        // Turns the camera axes by the particle's rotation within the view plane. At 90 degrees r
        // becomes cameraUp and u becomes -cameraRight, each times half the size.
        Vec3 r = (cameraRight * cs + cameraUp * sn) * half;
        Vec3 u = (cameraUp * cs - cameraRight * sn) * half;
        // Four corners per particle, running lower left, lower right, upper right, upper left in
        // the turned axes. They are appended, so `out` may already hold other systems' quads.
        out.push_back({c - r - u, {0, 0}, p.color});
        out.push_back({c + r - u, {1, 0}, p.color});
        out.push_back({c + r + u, {1, 1}, p.color});
        out.push_back({c - r + u, {0, 1}, p.color});
    }
}

// ---- lifecycle ----------------------------------------------------------------------------------

void ParticleSystem::Awake() {
    // Must precede the reservation, so that maxParticles is at least 1 when it is converted to
    // size_t.
    Validate();
    // Room for the particles, and for the collision step's lists, up front (see PARTICLE_ROOM).
    const size_t room = std::min(size_t(maxParticles), PARTICLE_ROOM);
    _particles.reserve(room);
    if (collision.enabled) _oldWorld.reserve(room);
    if (collision.enabled && collision.sendCollisionMessages) _hits.reserve(room);
    // The kept list of a tree's systems, sized for this tree as it is made.
    EachInTree(*this, [](ParticleSystem*) {});
}

void ParticleSystem::OnEnable() {
    _service = &gameObject()->world()->Service<ParticleWorld>();
    _service->Add(this);
    // Because OnDisable clears _playing, playOnAwake restarts the effect on every later enable,
    // not just the first.
    if (playOnAwake && !_playing) StartPlaying();
}

void ParticleSystem::OnDisable() {
    if (_service) _service->Remove(this);
    _service = nullptr;
    // An inactive effect shows nothing when it comes back.
    _particles.clear();
    // Hits go with the particles, so GetCollisionEvents returns nothing for a disabled system.
    _hits.clear();
    _playing = _emitting = _paused = false;
}

// ---- settings -----------------------------------------------------------------------------------

void ParticleSystem::Warn(uint32_t bit, const std::string& what) {
    // Validate runs on every unpaused step; without this check, code that keeps setting a bad
    // value would flood the log.
    if (_warned & bit) return;
    _warned |= bit;
    Log::Warning("ParticleSystem on '" + gameObject()->Path() + "': " + what);
}

// Writes the clamped values back into the public settings. It is repeated at each start, emit and
// step because those settings can change between calls.
void ParticleSystem::Validate() {
    if (startLifetime.constantMin < 0 || startLifetime.constantMax < 0) {
        Warn(WARN_LIFETIME, "negative startLifetime clamped to 0");
        startLifetime.constantMin = std::max(0.0f, startLifetime.constantMin);
        startLifetime.constantMax = std::max(0.0f, startLifetime.constantMax);
    }
    if (maxParticles < 1) {
        Warn(WARN_MAX_PARTICLES, "maxParticles " + std::to_string(maxParticles) + " clamped to 1");
        maxParticles = 1;
    }
    // Written as a negated comparison so that NaN, for which every comparison is false, is caught
    // as well.
    if (!(emission.rateOverTime >= 0)) {
        Warn(WARN_RATE, "negative emission rateOverTime clamped to 0");
        emission.rateOverTime = 0;
    }
    if (!(duration >= MIN_DURATION)) {
        Warn(WARN_DURATION, "duration below " + std::to_string(MIN_DURATION) + " s clamped");
        duration = MIN_DURATION;
    }
    for (ParticleBurst& b : emission.bursts) {
        bool bad = b.count.constantMin < 0 || b.count.constantMax < 0 || b.cycles < 0 ||
                   !(b.interval >= MIN_BURST_INTERVAL) || !(b.time >= 0);
        if (!bad) continue;
        Warn(WARN_BURST, "burst with a negative count, cycles or time, or an interval below 0.01 s, clamped");
        b.count.constantMin = std::max(0.0f, b.count.constantMin);
        b.count.constantMax = std::max(0.0f, b.count.constantMax);
        b.cycles = std::max(0, b.cycles);
        // The limit comes first on purpose: std::max returns its first argument when the
        // comparison fails, so a NaN becomes the limit.
        b.interval = std::max(MIN_BURST_INTERVAL, b.interval);
        b.time = std::max(0.0f, b.time);
    }
    // Bursts may be added or removed during play. FireBursts indexes this list without a check, so
    // the sizes must agree; new entries start with no firings.
    if (_burstFired.size() != emission.bursts.size()) _burstFired.resize(emission.bursts.size(), 0);
}

// ---- simulation ---------------------------------------------------------------------------------

void ParticleSystem::Simulate(float dt) {
    // Cleared ahead of the pause check, so events last for one step only and a paused step reports
    // none.
    _hits.clear();
    if (_paused || !(dt > 0)) return;
    Validate();
    UpdateParticles(dt);
    if (_playing && _emitting) AdvanceEmission(dt);
    // Comes after emission, so a non-looping system that ends with no particles stops in the same
    // step.
    if (_playing && !_emitting && _particles.empty()) _playing = false;
}

void ParticleSystem::AdvanceEmission(float dt) {
    if (_delayLeft > 0) {
        _delayLeft -= dt;
        if (_delayLeft > 0) return;
        // Time left over after the delay goes to emission: with 0.03 s to wait and a 0.05 s step,
        // 0.02 s remains.
        dt = -_delayLeft;
        _delayLeft = 0;
    }
    float remaining = dt;
    // Forces one pass even if the delay ended exactly and left no time, so bursts at time 0 still
    // fire.
    bool first = true;
    // A frame may cross the end of one or more cycles: emission and bursts are split at each end.
    while (first || remaining > 1e-7f) {
        first = false;
        // At time 0.9 of a 1 s cycle, a 0.25 s step is handled as 0.1 s to the end and 0.15 s of
        // the next cycle.
        float step = std::min(remaining, duration - _time);
        float to = _time + step;
        if (emission.enabled) {
            // The fraction is carried over, so low rates still emit. At 10 per second, a 0.016 s
            // step adds 0.16; the seventh step reaches 1.12, emits one and keeps 0.12.
            _emitAccumulator += emission.rateOverTime * step;
            int n = static_cast<int>(_emitAccumulator);
            _emitAccumulator -= static_cast<float>(n);
            for (int i = 0; i < n; ++i)
                EmitOne();
            FireBursts(to);
        }
        _time = to;
        remaining -= step;
        if (_time >= duration - 1e-6f) {
            if (!looping) {
                _time = duration;
                _emitting = false;
                return;
            }
            // The clock and the firing counts must be reset together, or bursts would not fire
            // again in the new cycle.
            _time = 0;
            std::fill(_burstFired.begin(), _burstFired.end(), 0);
            if (remaining <= 1e-7f) return;
        }
    }
}

void ParticleSystem::FireBursts(float to) {
    for (size_t i = 0; i < emission.bursts.size(); ++i) {
        const ParticleBurst& b = emission.bursts[i];
        int& fired = _burstFired[i];
        // `fired` doubles as the index of the next firing: time 0.5, interval 0.2 and 3 cycles
        // fire at 0.5, 0.7 and 0.9. A long step catches up on several at once, and firings due
        // after the cycle's end are dropped.
        while ((b.cycles == 0 || fired < b.cycles) && b.time + fired * b.interval <= to + 1e-6f &&
               b.time + fired * b.interval <= duration + 1e-6f) {
            ++fired;
            int n = static_cast<int>(std::lround(std::max(0.0f, b.count.Sample())));
            for (int k = 0; k < n; ++k)
                EmitOne();
        }
    }
}

void ParticleSystem::EmitOne() {
    // At the limit the particle is dropped, not postponed: callers have already used up the
    // accumulator or burst count.
    if (particleCount() >= maxParticles) return;
    Particle p;
    p.startLifetime = std::max(0.0f, startLifetime.Sample());
    p.remainingLifetime = p.startLifetime;
    float speed = startSpeed.Sample();
    p.startSize = startSize.Sample();
    p.rotation = startRotation.Sample();
    p.startColor = startColor.Sample();
    p.gravityModifier = gravityModifier.Sample();

    Vec3 pos(0), dir = V3::forward;
    if (shape.enabled) {
        SampleShape(shape, pos, dir);
        Quat srot = Q::Euler(shape.rotation);
        pos = srot * pos + shape.position;
        dir = srot * dir;
        if (shape.randomDirectionAmount > 0) {
            Vec3 mixed =
                Normalized(LerpUnclamped(dir, Random::onUnitSphere(), Clamp01(shape.randomDirectionAmount)));
            // Opposite directions can cancel out in the mix; the shape's direction is then kept.
            if (SqrMagnitude(mixed) > 0) dir = mixed;
        }
    }
    // Scales the birth offset only; speed and size ignore the transform's scale.
    pos *= transform()->lossyScale();
    p.velocity = dir * speed;
    if (simulationSpace == ParticleSystemSimulationSpace::World) {
        Quat fr = FrameRotation();
        // World particles take the frame once, at birth, so moving the system later does not drag
        // them along.
        p.position = FramePosition() + fr * pos;
        p.velocity = fr * p.velocity;
    } else {
        p.position = pos;
    }
    p.randomSeed = Random::NextUInt();
    // Size and colour are set here as well as in UpdateParticles, because a newborn can be drawn
    // before its first update.
    float t = p.NormalizedAge();
    p.size = p.startSize * (sizeOverLifetime.enabled
                                ? EvaluateCurve(sizeOverLifetime.keys, t,
                                                LerpUnclamped(sizeOverLifetime.from, sizeOverLifetime.to, t))
                                : 1.0f);
    p.color = colorOverLifetime.enabled ? Multiply(p.startColor, EvaluateGradient(colorOverLifetime.keys, t))
                                        : p.startColor;
    _particles.push_back(p);
}

void ParticleSystem::UpdateParticles(float dt) {
    if (_particles.empty()) return;
    bool local = simulationSpace == ParticleSystemSimulationSpace::Local;
    Vec3 fp = FramePosition();
    Quat fr = FrameRotation();
    Quat toLocal = Q::Inverse(fr);
    PhysicsWorld* physics = gameObject()->world()->FindService<PhysicsWorld>();
    // Without a physics world the project's gravity applies, so particles fall the same way in
    // scenes that have no physics.
    Vec3 gravity = physics ? physics->gravity() : ProjectSettings::Current().gravity;
    if (local) gravity = toLocal * gravity;
    Vec3 extra(0);
    if (velocityOverLifetime.enabled) {
        extra = velocityOverLifetime.velocity;
        bool extraLocal = velocityOverLifetime.space == ParticleSystemSimulationSpace::Local;
        // Brings the added velocity into the frame the particles are stored in; when both spaces
        // match, no rotation is needed.
        if (extraLocal && !local) extra = fr * extra;
        if (!extraLocal && local) extra = toLocal * extra;
    }
    bool colliding = collision.enabled;
    // Entries match _particles by index, so nothing may be erased or added until CollideParticles
    // has run.
    if (colliding) _oldWorld.resize(_particles.size());

    for (size_t i = 0; i < _particles.size(); ++i) {
        Particle& p = _particles[i];
        if (colliding) _oldWorld[i] = local ? fp + fr * p.position : p.position;
        p.remainingLifetime -= dt;
        // Velocity changes before position, so gravity already counts in this step's move. `extra`
        // is added to the move alone; storing it in p.velocity would make it build up step after
        // step.
        p.velocity += gravity * (p.gravityModifier * dt);
        p.position += (p.velocity + extra) * dt;
    }
    if (colliding) CollideParticles(extra);

    // Runs after collision so that particles killed by a hit go in the same step.
    std::erase_if(_particles, [](const Particle& p) { return p.remainingLifetime <= 0; });
    for (Particle& p : _particles) {
        float t = p.NormalizedAge();
        if (sizeOverLifetime.enabled)
            p.size =
                p.startSize * EvaluateCurve(sizeOverLifetime.keys, t,
                                            LerpUnclamped(sizeOverLifetime.from, sizeOverLifetime.to, t));
        else
            p.size = p.startSize;
        p.color = colorOverLifetime.enabled
                      ? Multiply(p.startColor, EvaluateGradient(colorOverLifetime.keys, t))
                      : p.startColor;
    }
}

void ParticleSystem::CollideParticles(Vec3 extra) {
    bool local = simulationSpace == ParticleSystemSimulationSpace::Local;
    Vec3 fp = FramePosition();
    Quat fr = FrameRotation();
    Quat toLocal = Q::Inverse(fr);
    // Validate leaves the collision settings alone, so they are limited here. Bounce has no upper
    // limit, and a value above 1 adds speed at each hit.
    const float bounce = std::max(0.0f, collision.bounce);
    const float keep = 1.0f - Clamp01(collision.dampen);
    const float loss = Clamp01(collision.lifetimeLoss);
    const float radiusScale = std::max(0.0f, collision.radiusScale);
    PhysicsWorld& physics = gameObject()->world()->Service<PhysicsWorld>();
    const QueryTriggerInteraction triggers =
        collision.collidesWithTriggers ? QueryTriggerInteraction::Collide : QueryTriggerInteraction::Ignore;
    for (size_t i = 0; i < _particles.size(); ++i) {
        Particle& p = _particles[i];
        // A particle that ran out of life in this step neither collides nor records a hit.
        if (p.remainingLifetime <= 0) continue;
        Vec3 from = _oldWorld[i];
        Vec3 to = local ? fp + fr * p.position : p.position;
        Vec3 move = to - from;
        float length = Magnitude(move);
        // Without movement there is no direction to cast along, and the division below would be by
        // nearly zero.
        if (length <= EPSILON) continue;
        Vec3 dir = move / length;
        // The ray runs on by the particle's radius so that it stops at the surface, not inside it.
        float radius = p.size * 0.5f * radiusScale;
        RaycastHit hit;
        if (!physics.Raycast(from, dir, hit, length + radius, collision.collidesWith, triggers)) continue;
        if (!hit.collider) continue;
        // Taken before the bounce and including `extra`, so listeners get the speed of impact.
        Vec3 worldVelocity = local ? fr * (p.velocity + extra) : p.velocity + extra;
        Vec3 n = Normalized(hit.normal);
        // Back at the contact, one radius (at least a hair) off the surface.
        Vec3 rest = hit.point + n * std::max(radius, 1e-3f);
        Vec3 v = local ? fr * p.velocity : p.velocity;
        // Splits off the part along the normal. For v = (3, -4, 0), n = (0, 1, 0), bounce 0.5 and
        // dampen 0.25, vn is (0, -4, 0) and the result is (3, 2, 0) * 0.75 = (2.25, 1.5, 0).
        Vec3 vn = n * glm::dot(v, n);
        v = ((v - vn) - vn * bounce) * keep;
        p.position = local ? toLocal * (rest - fp) : rest;
        p.velocity = local ? toLocal * v : v;
        // The loss is a share of the start lifetime, not of what remains: 0.25 of a 4 s life costs
        // 1 s at every hit.
        p.remainingLifetime -= p.startLifetime * loss;
        if (loss >= 1.0f) p.remainingLifetime = 0;
        if (collision.minKillSpeed > 0 && Magnitude(v) < collision.minKillSpeed) p.remainingLifetime = 0;
        // Also reached by particles this hit has just killed, so a fatal hit is still reported.
        if (collision.sendCollisionMessages)
            _hits.push_back({hit.collider->gameObject(), static_cast<Component*>(hit.collider), hit.point, n,
                             worldVelocity});
    }
}

// ---- content ------------------------------------------------------------------------------------

void ParticleSystem::Reflect(Reflector<ParticleSystem>& r) {
    // Only settings are bound; playback state and live particles are not. Values arrive unchecked
    // and are clamped when Validate next runs.
    r.Field("duration", &ParticleSystem::duration);
    r.Field("looping", &ParticleSystem::looping);
    r.Field("startDelay", &ParticleSystem::startDelay);
    r.Field("startLifetime", &ParticleSystem::startLifetime);
    r.Field("startSpeed", &ParticleSystem::startSpeed);
    r.Field("startSize", &ParticleSystem::startSize);
    r.Field("startRotation", &ParticleSystem::startRotation);
    r.Field("startColor", &ParticleSystem::startColor);
    r.Field("gravityModifier", &ParticleSystem::gravityModifier);
    r.Field("simulationSpace", &ParticleSystem::simulationSpace);
    r.Field("maxParticles", &ParticleSystem::maxParticles);
    r.Field("playOnAwake", &ParticleSystem::playOnAwake);
    r.Field("useUnscaledTime", &ParticleSystem::useUnscaledTime);
    r.Field("emission", &ParticleSystem::emission);
    r.Field("shape", &ParticleSystem::shape);
    r.Field("colorOverLifetime", &ParticleSystem::colorOverLifetime);
    r.Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime);
    r.Field("velocityOverLifetime", &ParticleSystem::velocityOverLifetime);
    r.Field("collision", &ParticleSystem::collision);
}

} // namespace es
