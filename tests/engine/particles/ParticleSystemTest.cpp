/*
 * Drives particle systems through a test world and checks particle counts, positions and state
 * flags at chosen times. Most tests start from a stopped system with no speed and no emission
 * rate, add just the emission they need, then call Play or Emit and step the world. Time scale and
 * random seed are global, so the tests that depend on them set them themselves. Loading is covered
 * from inline scene JSON and from the game's own effect templates.
 */
#include "engine/particles/ParticleSystem.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>

using namespace es;

namespace {

// A still system: particles neither move nor fall, bursts and rates are set per test.
ParticleSystem* MakeSystem(TestWorld& tw, const std::string& name = "Fx", Transform* parent = nullptr,
                           float lifetime = 1.0f) {
    GameObject* go = tw.Create(name, parent);
    auto* ps = go->AddComponent<ParticleSystem>();
    // Stopped and cleared before it is configured, so no particle made with other settings is left
    // to upset the counts.
    ps->Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);
    ps->startLifetime = lifetime;
    ps->startSpeed = 0;
    ps->emission.rateOverTime = 0;
    return ps;
}

} // namespace

TEST(ParticleSystem, StopEmittingLetsParticlesRunOutAndClearRemovesThem) {
    TestWorld tw;
    ParticleSystem* parent = MakeSystem(tw, "Fire");
    ParticleSystem* child = MakeSystem(tw, "Sparks", parent->transform());
    // Each gets a burst of 10 and then 60 a second, so half a second yields about 40 particles,
    // comfortably over the 30 asked for below.
    for (ParticleSystem* ps : {parent, child}) {
        ps->emission.rateOverTime = 60;
        ps->emission.bursts = {{0.0f, MinMaxCurve(10), 1, 0.01f}};
    }
    parent->Play(); // the child plays too
    tw.StepSeconds(0.5f);
    ASSERT_TRUE(child->isEmitting());
    // Kept to show that the count neither grows nor shrinks right after the stop.
    int alive = parent->particleCount();
    ASSERT_GT(alive, 30);

    parent->Stop(); // StopEmitting, with children
    for (ParticleSystem* ps : {parent, child}) {
        // Emission ends at once, but the system counts as playing until its last particle has
        // died.
        EXPECT_FALSE(ps->isEmitting());
        EXPECT_TRUE(ps->isPlaying()) << "playing while its particles run out";
    }
    tw.StepSeconds(0.25f);
    // The oldest particles are about 0.75 s old here, under their life of 1 s.
    EXPECT_EQ(parent->particleCount(), alive) << "nothing emitted, nothing died before its lifetime";
    EXPECT_GT(child->particleCount(), 0);
    // This brings the time since the stop to 1.05 s, so even a particle born just before it has
    // died.
    tw.StepSeconds(0.8f); // every particle was born at most 0.5 s before the stop with a 1 s life
    for (ParticleSystem* ps : {parent, child}) {
        EXPECT_EQ(ps->particleCount(), 0);
        EXPECT_FALSE(ps->isPlaying());
        EXPECT_TRUE(ps->isStopped());
    }

    // A system that ran out can be played again, and its child starts with it.
    parent->Play();
    tw.StepSeconds(0.3f);
    ASSERT_GT(parent->particleCount(), 0);
    ASSERT_GT(child->particleCount(), 0);
    // The clearing stop empties both systems immediately; no step is needed before the checks.
    parent->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    for (ParticleSystem* ps : {parent, child}) {
        EXPECT_EQ(ps->particleCount(), 0);
        EXPECT_FALSE(ps->isPlaying());
    }
    // A few more frames show that nothing is emitted after the clear.
    tw.Step(5);
    EXPECT_EQ(parent->particleCount() + child->particleCount(), 0);

    // Without children only this system is touched.
    parent->Play(false);
    EXPECT_TRUE(parent->isPlaying());
    // The child was stopped together with its parent above and stays so.
    EXPECT_FALSE(child->isPlaying());
}

TEST(ParticleSystem, BurstsFireTheirCountsAtTheirTimes) {
    TestWorld tw;
    // Particles live 100 s here, so none dies and particleCount equals the total emitted so far.
    ParticleSystem* ps = MakeSystem(tw, "Impact", nullptr, 100.0f);
    ps->duration = 3;
    ps->looping = false;
    ps->emission.bursts = {
        {0.5f, MinMaxCurve(5), 1, 0.01f}, {1.0f, MinMaxCurve(3), 3, 0.25f}, // at 1.0, 1.25 and 1.5
    };
    ps->Play();
    // Expected running totals: 5 from the first burst, then 3 more at each of the three firings of
    // the second, giving 8, 11 and 14. The samples around a firing keep about 0.05 s away from it,
    // so rounding to whole frames cannot change the count.
    struct Check {
        float until; // seconds since Play
        int count;
    } checks[] = {{0.45f, 0}, {0.55f, 5}, {0.95f, 5}, {1.05f, 8}, {1.3f, 11}, {1.55f, 14}, {2.9f, 14}};
    float now = 0;
    for (const Check& c : checks) {
        // StepSeconds advances by an amount, while `until` counts from Play, so only the
        // difference is stepped.
        tw.StepSeconds(c.until - now);
        now = c.until;
        EXPECT_EQ(ps->particleCount(), c.count) << "at " << c.until << " s";
    }
    // That makes 3.1 s against a duration of 3. A system that does not loop stops emitting by
    // itself but keeps playing while particles live.
    tw.StepSeconds(0.2f); // past the duration of a one-shot
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying()) << "its particles are still alive";

    // A looping system fires its bursts again every cycle.
    ParticleSystem* loop = MakeSystem(tw, "Bubbles", nullptr, 100.0f);
    loop->duration = 1;
    loop->emission.bursts = {{0.5f, MinMaxCurve(4), 1, 0.01f}};
    loop->Play();
    // With cycles of 1 s the burst fires at 0.5, 1.5 and 2.5 s, three times 4 particles.
    tw.StepSeconds(2.6f);
    EXPECT_EQ(loop->particleCount(), 12);
}

TEST(ParticleSystem, MaxParticlesCapsEveryWayOfEmitting) {
    TestWorld tw;
    ParticleSystem* ps = MakeSystem(tw, "Aura", nullptr, 10.0f);
    ps->maxParticles = 50;
    // The rate and the burst would each pass the cap of 50 on their own, and with a 10 s life no
    // particle dies to make room.
    ps->emission.rateOverTime = 1000;
    ps->emission.bursts = {{0.0f, MinMaxCurve(500), 1, 0.01f}};
    ps->Play();
    tw.StepSeconds(1.0f);
    EXPECT_EQ(ps->particleCount(), 50);
    // Emitting by hand obeys the same cap, and what does not fit is dropped.
    ps->Emit(100);
    EXPECT_EQ(ps->particleCount(), 50);
    ps->Clear();
    // The cleared system has its whole room back. No step runs before the check, so the steady
    // rate adds nothing to the 7.
    ps->Emit(7);
    EXPECT_EQ(ps->particleCount(), 7);
}

TEST(ParticleSystem, BadSettingsAreClampedAndReportedOnce) {
    // One bad setting per row: `spoil` writes it, `clamped` tells whether it was repaired, and
    // `logged` is a piece of the warning expected for it.
    struct Case {
        const char* name;
        std::function<void(ParticleSystem&)> spoil;
        std::function<bool(const ParticleSystem&)> clamped;
        const char* logged;
    } cases[] = {
        {"NegativeLifetime", [](ParticleSystem& p) { p.startLifetime = MinMaxCurve(-2, -1); },
         [](const ParticleSystem& p) {
             // Both ends of the range are negative, so both have to come up to 0.
             return p.startLifetime.constantMin == 0 && p.startLifetime.constantMax == 0;
         },
         "negative startLifetime"},
        {"NoParticles", [](ParticleSystem& p) { p.maxParticles = 0; },
         [](const ParticleSystem& p) { return p.maxParticles == 1; }, "maxParticles 0"},
        {"NegativeMax", [](ParticleSystem& p) { p.maxParticles = -5; },
         [](const ParticleSystem& p) { return p.maxParticles == 1; }, "maxParticles -5"},
        {"NegativeRate", [](ParticleSystem& p) { p.emission.rateOverTime = -10; },
         [](const ParticleSystem& p) { return p.emission.rateOverTime == 0; }, "rateOverTime"},
        {"NegativeBurst",
         [](ParticleSystem& p) {
             p.emission.bursts = {{0.0f, MinMaxCurve(-3), 1, 0.01f}};
         },
         [](const ParticleSystem& p) { return p.emission.bursts[0].count.constantMax == 0; }, "burst"},
    };
    for (const Case& c : cases) {
        // A new world and an empty log for every row, so the counts below belong to that row
        // alone.
        TestWorld tw;
        Log::ClearLines();
        GameObject* parent = tw.Create("Boss");
        // Named after the row and placed under Boss, which gives a path such as
        // "Boss/NegativeRate" to look for in the log.
        ParticleSystem* ps = MakeSystem(tw, c.name, parent->transform());
        c.spoil(*ps);
        // The bad value is in place before Play, so the frames that follow have to cope with it.
        ps->Play();
        tw.Step(10);
        c.spoil(*ps); // spoiled again: clamped again, not reported again
        tw.Step(3);
        EXPECT_TRUE(c.clamped(*ps)) << c.name;
        std::string path = std::string("Boss/") + c.name;
        // The setting was spoiled twice, so a count of 1 shows that the second repair was silent.
        // A warning in every frame would flood the log.
        EXPECT_EQ(Log::Count(c.logged), 1) << c.name;
        EXPECT_EQ(Log::Count(path), 1) << c.name << ": the warning names the object";
        EXPECT_GE(ps->particleCount(), 0);
    }
}

TEST(ParticleSystem, LoadsItsNestedLayoutFromContent) {
    TestWorld tw;
    // Mixes the forms content may use: a curve as a plain number or a min and max pair, colours as
    // hex text or arrays, and layers as a list of names.
    tw.LoadSceneJson(R"({"roots": [{"name": "Torch", "components": [{
        "type": "ParticleSystem", "duration": 2, "looping": false,
        "startLifetime": {"min": 0.5, "max": 1.0}, "startSpeed": 3, "startColor": {"min": "#ff0000", "max": "#ffff00"},
        "simulationSpace": "World", "maxParticles": 200, "playOnAwake": false,
        "emission": {"rateOverTime": 20, "bursts": [{"time": 0.1, "count": {"min": 2, "max": 4}, "cycles": 2, "interval": 0.5}]},
        "shape": {"shapeType": "Sphere", "radius": 0.5, "position": [0, 1, 0]},
        "colorOverLifetime": {"enabled": true, "keys": [{"time": 0, "color": [1, 1, 1, 1]}, {"time": 1, "color": [1, 1, 1, 0]}]},
        "sizeOverLifetime": {"enabled": true, "from": 1, "to": 0.2},
        "collision": {"enabled": true, "collidesWith": ["Enemy", "Decors"], "lifetimeLoss": 1, "sendCollisionMessages": true}
    }]}]})");
    GameObject* go = tw.world.Find("Torch");
    ASSERT_NE(go, nullptr);
    auto* ps = go->GetComponent<ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    // A min and max pair selects the two-constant mode, while a plain number, as for startSpeed,
    // reads back through constant().
    EXPECT_EQ(ps->startLifetime.mode, ParticleSystemCurveMode::TwoConstants);
    EXPECT_FLOAT_EQ(ps->startLifetime.constantMax, 1.0f);
    EXPECT_FLOAT_EQ(ps->startLifetime.constantMin, 0.5f);
    EXPECT_FLOAT_EQ(ps->startSpeed.constant(), 3.0f);
    // The hex text has no alpha digits, so alpha comes out as 1.
    EXPECT_EQ(ps->startColor.colorMax, Color(1, 1, 0, 1));
    EXPECT_EQ(ps->simulationSpace, ParticleSystemSimulationSpace::World);
    EXPECT_FLOAT_EQ(ps->emission.rateOverTime, 20);
    ASSERT_EQ(ps->emission.bursts.size(), 1u);
    EXPECT_EQ(ps->emission.bursts[0].cycles, 2);
    EXPECT_FLOAT_EQ(ps->emission.bursts[0].count.constantMax, 4);
    EXPECT_EQ(ps->shape.shapeType, ParticleSystemShapeType::Sphere);
    // The layer names are turned into one combined mask.
    EXPECT_EQ(ps->collision.collidesWith, LayerMask::GetMask({"Enemy", "Decors"}));
    EXPECT_FALSE(ps->isPlaying()) << "playOnAwake off";

    ps->Play();
    tw.StepSeconds(0.5f);
    ASSERT_GT(ps->particleCount(), 0);
    for (const Particle& p : ps->Particles()) {
        EXPECT_GE(p.startLifetime, 0.5f);
        EXPECT_LE(p.startLifetime, 1.0f);
        // The farthest a particle can be: born on the sphere's surface, 0.5 from its centre at (0,
        // 1, 0), then 0.5 s at 3 units/s, 2 units in all.
        EXPECT_LE(Distance(p.position, Vec3(0, 1, 0)), 0.5f + 3.0f * 0.5f + 1e-3f);
        // Newborn particles have hardly changed yet. Past a tenth of its life, a linear fade gives
        // an alpha below 0.9 and a size below 0.92 of the start.
        if (p.NormalizedAge() > 0.1f) {
            EXPECT_LT(p.color.a, 0.95f) << "fades over its life";
            EXPECT_LT(p.size, p.startSize);
        }
    }
}

TEST(ParticleSystem, SimulationSpaceDecidesWhetherParticlesFollowTheEmitter) {
    TestWorld tw;
    ParticleSystem* local = MakeSystem(tw, "Local", nullptr, 10.0f);
    ParticleSystem* world = MakeSystem(tw, "World", nullptr, 10.0f);
    world->simulationSpace = ParticleSystemSimulationSpace::World;
    for (ParticleSystem* ps : {local, world}) {
        // Without a shape the particle appears exactly at the emitter, so its position can be
        // predicted.
        ps->shape.enabled = false;
        ps->Emit(1);
    }
    tw.Step(1);
    for (ParticleSystem* ps : {local, world})
        ps->transform()->position({5, 0, 0});
    tw.Step(1);
    // Both were emitted at x = 0 before the move. The local particle is carried along to 5, the
    // world one stays where it was born.
    EXPECT_NEAR(local->WorldPosition(local->Particles()[0]).x, 5.0f, 1e-4f);
    EXPECT_NEAR(world->WorldPosition(world->Particles()[0]).x, 0.0f, 1e-4f);

    // Gravity and velocity over lifetime move them; billboards surround each particle.
    world->gravityModifier = 1;
    // Starts over with a particle born at the emitter's new place, x = 5.
    world->Clear();
    world->Emit(1);
    world->velocityOverLifetime.enabled = true;
    world->velocityOverLifetime.velocity = {2, 0, 0};
    tw.StepSeconds(0.5f);
    Vec3 p = world->Particles()[0].position;
    EXPECT_LT(p.y, -0.5f);
    // Born at 5 and pushed at 2 units/s for 0.5 s, it ends near 6.
    EXPECT_NEAR(p.x, 5.0f + 1.0f, 0.05f);
    std::vector<BillboardVertex> quads;
    world->WriteBillboards(V3::right, V3::up, quads);
    ASSERT_EQ(quads.size(), 4u);
    // Corners 0 and 2 lie opposite each other, so their midpoint is the centre of the quad.
    EXPECT_NEAR(Distance((quads[0].position + quads[2].position) * 0.5f, p), 0.0f, 1e-4f);
}

TEST(ParticleSystem, SameSeedSameParticles) {
    auto run = [] {
        TestWorld tw;
        // Seeded before the system exists, so everything it draws from the shared generator is
        // repeated in the second run.
        Random::InitState(1234);
        ParticleSystem* ps = MakeSystem(tw, "Fx", nullptr, 2.0f);
        // Speed and lifetime are ranges so that the positions really depend on random draws; with
        // constants there would be less to compare.
        ps->startSpeed = MinMaxCurve(1, 4);
        ps->startLifetime = MinMaxCurve(0.5f, 2.0f);
        ps->shape.shapeType = ParticleSystemShapeType::Cone;
        ps->emission.rateOverTime = 40;
        ps->Play();
        tw.StepSeconds(1.0f);
        std::vector<Vec3> out;
        for (const Particle& p : ps->Particles())
            out.push_back(p.position);
        return out;
    };
    auto a = run();
    auto b = run();
    // Two empty runs would also be equal, so there must be particles for the comparison to mean
    // something.
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
}

TEST(ParticleSystem, FrozenGameTimeFreezesAllButUnscaledSystems) {
    TestWorld tw;
    ParticleSystem* scaled = MakeSystem(tw, "Scaled");
    ParticleSystem* unscaled = MakeSystem(tw, "Unscaled");
    unscaled->useUnscaledTime = true;
    for (ParticleSystem* ps : {scaled, unscaled}) {
        ps->emission.rateOverTime = 30;
        // The delay runs on each system's own clock: the scaled one never gets through it while
        // time is frozen.
        ps->startDelay = 0.2f;
        ps->Play();
    }
    Time::timeScale = 0;
    tw.StepSeconds(0.5f);
    // Put back before the checks, because the scale is global and would freeze later tests.
    Time::timeScale = 1;
    EXPECT_EQ(scaled->particleCount(), 0);
    // At 30 a second, 0.3 s gives 9 particles, one more or less for rounding to whole frames.
    EXPECT_NEAR(unscaled->particleCount(), 9, 1) << "0.3 s of emission after the 0.2 s delay";
}

// The game's effects load with this layout, play on awake and show particles.
TEST(ParticleSystem, TheGamesEffectsLoadAndPlay) {
    TestWorld tw;
    // Emptied first, so a warning found at the end comes from these effects.
    Log::ClearLines();
    auto effects = Resources::LoadAll<Template>("Fx");
    ASSERT_FALSE(effects.empty());
    for (auto& fx : effects) {
        // Play is not called: the particles must come from the effect starting by itself.
        GameObject* go = Instantiate(fx->Root());
        std::vector<ParticleSystem*> systems;
        go->GetComponentsInChildren(systems);
        ASSERT_FALSE(systems.empty()) << go->name;
        tw.StepSeconds(0.1f);
        int alive = 0;
        // Summed over the whole effect, as one system in it may still be waiting for a delay or a
        // later burst.
        for (ParticleSystem* ps : systems)
            alive += ps->particleCount();
        EXPECT_GT(alive, 0) << go->name;
        // Removed before the next effect is made, so the effects do not pile up in the world.
        Destroy(go);
        tw.Step(1);
    }
    EXPECT_FALSE(Log::Contains("ParticleSystem on")) << "no bad settings in the game's effects";
    effects.clear();
    // The cached templates go now, while the object registry they unregister from still exists
    // (at exit the registry may be destroyed before the cache).
    Resources::ClearCache();
}
