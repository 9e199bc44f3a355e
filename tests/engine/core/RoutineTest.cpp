/*
 * Runs coroutines on a small behaviour whose `stage` records which wait has finished, and steps a
 * test world to see when they resume, freeze or are dropped.
 */
#include "engine/core/Time.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

using namespace es;

namespace {
class Waiter : public Behaviour {
public:
    int stage = 0;
    Routine WaitScaled(float s) {
        co_await WaitForSeconds(s);
        stage = 1;
    }
    Routine WaitReal(float s) {
        co_await WaitForSecondsRealtime(s);
        stage = 2;
    }
    Routine Frames() {
        co_await NextFrame();
        stage = 3;
    }
};
} // namespace

TEST(Routine, NeverFinishesInItsFirstFrame) {
    TestWorld tw;
    auto* w = tw.Create()->AddComponent<Waiter>();
    w->StartCoroutine(w->WaitScaled(0));
    // Even a wait of zero seconds suspends, so stage changes only in the step that follows.
    EXPECT_EQ(w->stage, 0);
    tw.Step();
    EXPECT_EQ(w->stage, 1);
}

TEST(Routine, ScaledWaitFreezesAtTimeScaleZeroWhileRealTimeRuns) {
    TestWorld tw;
    auto* a = tw.Create()->AddComponent<Waiter>();
    auto* b = tw.Create()->AddComponent<Waiter>();
    // This is global state; the EXPECTs below do not abort, so it is put back to 1 even when they
    // fail.
    Time::timeScale = 0;
    a->StartCoroutine(a->WaitScaled(1));
    b->StartCoroutine(b->WaitReal(1));
    tw.StepSeconds(1.1f);
    EXPECT_EQ(a->stage, 0);
    EXPECT_EQ(b->stage, 2);
    Time::timeScale = 1;
    // None of the frozen 1.1 s counted towards the 1 s wait, so it takes this second stretch to
    // finish.
    tw.StepSeconds(1.1f);
    EXPECT_EQ(a->stage, 1);
}

TEST(Routine, StopsWithItsOwner) {
    TestWorld tw;
    auto* go = tw.Create();
    auto* w = go->AddComponent<Waiter>();
    w->StartCoroutine(w->WaitScaled(0.5f));
    go->SetActive(false);
    go->SetActive(true);
    // Twice the 0.5 s wait, so a routine that had survived would show.
    tw.StepSeconds(1);
    EXPECT_EQ(w->stage, 0); // deactivation stopped it for good
    w->StartCoroutine(w->Frames());
    Destroy(go);
    tw.Step(3);
    EXPECT_EQ(tw.world.RoutineCount(), 0);
}

TEST(Routine, OnAnInactiveObjectIsDroppedUnstarted) {
    TestWorld tw;
    auto* go = tw.Create();
    auto* w = go->AddComponent<Waiter>();
    go->SetActive(false);
    // The returned handle tests false when nothing was started.
    EXPECT_FALSE(w->StartCoroutine(w->WaitScaled(0)));
    EXPECT_EQ(tw.world.RoutineCount(), 0);
    go->SetActive(true);
    tw.Step(2);
    EXPECT_EQ(w->stage, 0);
}
