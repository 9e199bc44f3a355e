/*
 * Fires ten particles at a box wall and checks who is told about the hits and what becomes of the
 * particles. Scene builds the wall and the system with a notice counter on each; a test adjusts
 * the collision settings, plays, steps 0.6 s and reads the counters and the survivors. The wall is
 * reached after about 0.275 s, which leaves time to see what follows.
 */
#include "engine/core/Time.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Physics.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

using namespace es;

namespace {

// Counts the particle-collision notices of its object, frame by frame, and reads the events.
class NoticeCounter : public Behaviour {
public:
    struct Notice {
        // Lets a test check that both sides were told in the same frame.
        int64_t frame;
        GameObject* other;
    };
    std::vector<Notice> notices;
    std::vector<ParticleCollisionEvent> events; // read on the system's side
    void OnParticleCollision(GameObject* other) override {
        notices.push_back({Time::frameCount, other});
        // Read inside the callback because the events last only for the frame. The wall has no
        // ParticleSystem, so its counter leaves `events` empty.
        if (auto* ps = GetComponent<ParticleSystem>()) ps->GetCollisionEvents(other, events);
    }
};

struct Scene {
    TestWorld tw;
    ParticleSystem* ps = nullptr;
    GameObject* wall = nullptr;
    BoxCollider* box = nullptr;
    NoticeCounter* systemSide = nullptr;
    NoticeCounter* wallSide = nullptr;

    // Ten particles fly along +z at 10 units/s towards a wall 3 units away on `wallLayer`.
    explicit Scene(const char* wallLayer, float lifetimeLoss = 1) {
        RegisterComponent<NoticeCounter, Behaviour>("NoticeCounter");
        wall = tw.Create("Wall");
        wall->layer = LayerMask::NameToLayer(wallLayer);
        wall->transform()->position({0, 0, 3});
        box = wall->AddComponent<BoxCollider>();
        // Half a unit deep and centred at z = 3, so the near face is at 2.75 and the far one at
        // 3.25.
        box->size({10, 10, 0.5f});
        wallSide = wall->AddComponent<NoticeCounter>();

        GameObject* fx = tw.Create("Sparks");
        ps = fx->AddComponent<ParticleSystem>();
        // Stopped and cleared first, so no particle made with other settings is left; each test
        // calls Play when it is ready.
        ps->Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);
        ps->startLifetime = 2;
        ps->startSpeed = 10;
        ps->startSize = 0.1f;
        ps->shape.angle = 0;
        // With angle 0 the paths stay parallel, and a radius of 0.2 keeps all of them well inside
        // the 10 by 10 wall.
        ps->shape.radius = 0.2f;
        // No steady rate: the single burst at time 0 makes the particle counts exact.
        ps->emission.rateOverTime = 0;
        ps->emission.bursts = {{0.0f, MinMaxCurve(10), 1, 0.01f}};
        ps->collision.enabled = true;
        ps->collision.collidesWith = LayerMask::GetMask({"Enemy"});
        ps->collision.lifetimeLoss = lifetimeLoss;
        ps->collision.sendCollisionMessages = true;
        systemSide = fx->AddComponent<NoticeCounter>();
    }
};

} // namespace

TEST(ParticleCollision, HitsOnAMaskedLayerReachBothSidesOncePerFrame) {
    Scene s("Enemy");
    s.ps->Play();
    s.tw.StepSeconds(0.6f);

    EXPECT_EQ(s.ps->particleCount(), 0) << "lifetimeLoss 1 kills on the hit";
    ASSERT_EQ(s.systemSide->notices.size(), 1u) << "ten hits in one frame, one notice";
    ASSERT_EQ(s.wallSide->notices.size(), 1u);
    EXPECT_EQ(s.systemSide->notices[0].other, s.wall);
    EXPECT_EQ(s.wallSide->notices[0].other, s.ps->gameObject());
    EXPECT_EQ(s.systemSide->notices[0].frame, s.wallSide->notices[0].frame);

    ASSERT_EQ(s.systemSide->events.size(), 10u);
    for (const ParticleCollisionEvent& e : s.systemSide->events) {
        EXPECT_EQ(e.collider, s.box);
        EXPECT_EQ(e.colliderComponent, s.box);
        // The event carries the speed on arrival, still towards +z, while the normal points back
        // at the system.
        EXPECT_NEAR(e.velocity.z, 10.0f, 1e-3f);
        EXPECT_NEAR(e.normal.z, -1.0f, 1e-3f);
        // The near face: 3 less half the depth of 0.5.
        EXPECT_NEAR(e.intersection.z, 2.75f, 1e-2f);
    }
    // The events are this frame's only.
    s.tw.Step(1);
    std::vector<ParticleCollisionEvent> later;
    EXPECT_EQ(s.ps->GetCollisionEvents(s.wall, later), 0);
}

TEST(ParticleCollision, AMaskedOutLayerIsPassedThrough) {
    Scene s("Decors");
    s.ps->Play();
    s.tw.StepSeconds(0.6f);
    EXPECT_EQ(s.ps->particleCount(), 10);
    EXPECT_TRUE(s.systemSide->notices.empty());
    EXPECT_TRUE(s.wallSide->notices.empty());
    // In 0.6 s they cover 6 units, so 4 is clearly behind the wall with some margin.
    for (const Particle& p : s.ps->Particles())
        EXPECT_GT(p.position.z, 4.0f);
}

TEST(ParticleCollision, TriggerVolumesAreReachedOnlyWhenAsked) {
    for (bool withTriggers : {false, true}) {
        SCOPED_TRACE(withTriggers);
        // Built anew for each pass, so the counters start empty.
        Scene s("Enemy");
        s.box->isTrigger(true);
        s.ps->collision.collidesWithTriggers = withTriggers;
        s.ps->Play();
        s.tw.StepSeconds(0.6f);
        EXPECT_EQ(s.ps->particleCount(), withTriggers ? 0 : 10);
        EXPECT_EQ(s.systemSide->notices.size(), withTriggers ? 1u : 0u);
        EXPECT_EQ(s.wallSide->notices.size(), withTriggers ? 1u : 0u);
    }
}

TEST(ParticleCollision, SurvivorsBounceOffAlongTheNormal) {
    Scene s("Enemy", 0.25f);
    s.ps->collision.bounce = 0.5f;
    s.ps->Play();
    s.tw.StepSeconds(0.6f);
    ASSERT_EQ(s.ps->particleCount(), 10);
    for (const Particle& p : s.ps->Particles()) {
        // Bounce 0.5 keeps half of the 10 units/s and turns it round.
        EXPECT_NEAR(p.velocity.z, -5.0f, 1e-3f);
        EXPECT_LT(p.position.z, 2.75f);
        // Of 2 s, 0.6 have passed and the hit took a quarter of the full life, 0.5 s, which leaves
        // 0.9.
        EXPECT_NEAR(p.remainingLifetime, 2.0f - 0.6f - 0.5f, 0.05f) << "a quarter of its life lost";
    }
    // After the bounce they fly away from the wall and do not hit it again.
    EXPECT_EQ(s.systemSide->notices.size(), 1u);
}
