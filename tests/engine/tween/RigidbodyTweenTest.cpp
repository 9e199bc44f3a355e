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
