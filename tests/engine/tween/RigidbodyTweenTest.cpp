#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/TestWorld.h"
#include "engine/tween/RigidbodyTweens.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace es;

TEST(RigidbodyTween, JumpMovesAKinematicBodyThroughThePhysicsSteps) {
    TestWorld tw;
    GameObject* go = tw.Create("Platform");
    go->AddComponent<BoxCollider>();
    auto* body = go->AddComponent<Rigidbody>();
    body->isKinematic(true);
    tw.Step(1);

    float peak = 0;
    int moves = 0;
    Vec3 last = body->position();
    Tween jump = DOJump(body, {3, 0, 0}, 2, 1, 1).SetEase(Ease::Linear);
    for (int frame = 0; frame < 30; ++frame) {
        tw.Step(1, 0.05f); // each frame runs two or three physics steps
        Vec3 p = body->position();
        if (p != last) ++moves;
        last = p;
        peak = std::max(peak, p.y);
        // The tween advances by whole physics steps, never by frame time.
        float steps = jump.Elapsed() / Time::fixedDeltaTime;
        if (jump.IsActive()) {
            EXPECT_NEAR(steps, std::round(steps), 1e-3f) << frame;
        }
    }
    EXPECT_GE(moves, 19);
    EXPECT_NEAR(peak, 2.0f, 0.01f);
    EXPECT_NEAR(Distance(body->position(), Vec3(3, 0, 0)), 0, 1e-4f);
    EXPECT_NEAR(Distance(go->transform()->position(), Vec3(3, 0, 0)), 0, 1e-4f);
    EXPECT_FALSE(jump.IsActive());

    // Frozen time runs no physics step, so the tween waits too.
    Time::timeScale = 0;
    Tween move = DOMove(body, {0, 0, 0}, 0.5f);
    tw.Step(30);
    Time::timeScale = 1;
    EXPECT_EQ(move.Elapsed(), 0);
    tw.StepSeconds(1);
    EXPECT_NEAR(Distance(body->position(), Vec3(0)), 0, 1e-4f);
}

// A floating dynamic body (gravity off) shaken in place, as a lifted rock is: the shake goes up to its
// strength, fades when asked, rounds to whole units when snapping, and leaves the body where it began.
TEST(RigidbodyTween, ShakeMovesABodyAroundItsStartAndBringsItBack) {
    struct Case {
        float strength;
        bool snapping, fadeOut;
    };
    for (Case c : {Case{0.2f, false, true}, Case{0.2f, false, false}, Case{2.0f, true, false}}) {
        SCOPED_TRACE(testing::Message()
                     << "strength " << c.strength << " snapping " << c.snapping << " fadeOut " << c.fadeOut);
        TestWorld tw;
        GameObject* go = tw.Create("Rock");
        go->AddComponent<SphereCollider>();
        auto* body = go->AddComponent<Rigidbody>();
        body->useGravity(false);
        const Vec3 start(1, 2, 3);
        body->position(start);
        tw.Step(1);

        float early = 0, late = 0;
        bool whole = true;
        Tween shake = DOShakePosition(body, 1.0f, c.strength, 10, 90, c.snapping, c.fadeOut);
        while (shake.IsActive()) {
            tw.Step(1);
            Vec3 p = body->position();
            float d = Distance(p, start);
            if (shake.Elapsed() < 0.5f) early = std::max(early, d);
            if (shake.Elapsed() > 0.75f) late = std::max(late, d);
            whole = whole && p == glm::round(p);
            // Rounding to whole units may add up to half a unit per axis.
            EXPECT_LE(d, c.strength + (c.snapping ? 0.87f : 1e-4f));
        }
        tw.Step(2);
        EXPECT_NEAR(Distance(body->position(), start), 0, 1e-4f);
        EXPECT_NEAR(Magnitude(body->velocity()), 0, 1e-4f);
        EXPECT_GT(early, c.strength * 0.5f);
        if (c.fadeOut) {
            EXPECT_LT(late, early * 0.5f); // the last quarter is a fraction of the first half
        } else {
            EXPECT_GT(late, c.strength * 0.5f);
        }
        if (c.snapping) {
            EXPECT_TRUE(whole);
        }
    }
}
