/*
 * Checks tweens from start to end: values, eases, loops, delays, callbacks, killing and what
 * happens when a target goes away. A test starts tweens on a transform, a material or a plain
 * callback, then moves time by hand with Step (frames, 60 to the second) or StepSeconds, since
 * tweens advance only as the world is stepped. Effects are read from the target, from counters
 * raised in callbacks and from the tween handle, which outlives the tween.
 */
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/testing/TestWorld.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/DOVirtual.h"
#include "engine/tween/MaterialTweens.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace es;

namespace {
// The test framework builds a new fixture for each test, so the world and the mover start fresh.
struct TweenFixture : ::testing::Test {
    TestWorld tw;
    // Must stay below the world, because members are initialised in order and this one uses it.
    Transform* t = tw.Create("Mover")->transform();
};
} // namespace

TEST_F(TweenFixture, MoveReachesItsEndExactlyAndCompletesOnce) {
    int completes = 0, kills = 0;
    // A tween that completes is also killed unless auto-kill is turned off, so both counters end
    // at one.
    Tween tween = DOMove(t, {1, 2, 3}, 0.5f).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
    tw.Step(10);
    EXPECT_TRUE(tween.IsPlaying());
    Vec3 mid = t->position();
    EXPECT_GT(mid.x, 0);
    EXPECT_LT(mid.x, 1);
    tw.StepSeconds(1);
    EXPECT_EQ(t->position(), Vec3(1, 2, 3));
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(tween.IsActive());
    // A dead handle is safe to use.
    tween.SetEase(Ease::Linear).SetLoops(3).Kill(true);
    tween.Complete();
    EXPECT_EQ(tween.Elapsed(), 0);
}

TEST_F(TweenFixture, DefaultEaseIsOutQuad) {
    float value = -1;
    DOVirtual::Float(0, 1, 1, [&](float v) { value = v; });
    tw.Step(30); // 0.5 s
    // OutQuad at half time is 1 - (1 - 0.5)^2 = 0.75.
    EXPECT_NEAR(value, 0.75f, 1e-4f);
    EXPECT_NEAR(value, EvaluateEase(Ease::OutQuad, 0.5f), 1e-4f);
}

TEST(Ease, EveryEaseStartsAtZeroAndEndsAtOne) {
    // The range stops before Flash because flashing eases may end at 0, which the checks below
    // cover. It relies on the order of the enumerators.
    for (int e = static_cast<int>(Ease::Linear); e < static_cast<int>(Ease::Flash); ++e) {
        EXPECT_EQ(EvaluateEase(static_cast<Ease>(e), 0), 0) << e;
        EXPECT_EQ(EvaluateEase(static_cast<Ease>(e), 1), 1) << e;
    }
    EXPECT_GT(EvaluateEase(Ease::OutBack, 0.7f), 1.0f);              // overshoots
    EXPECT_LT(EvaluateEase(Ease::InBack, 0.2f), 0.0f);               // pulls back first
    EXPECT_NEAR(EvaluateEase(Ease::Flash, 0.5f, 2, 0), 1.0f, 1e-6f); // top of the first flash
    EXPECT_EQ(EvaluateEase(Ease::Flash, 1, 2, 0), 0.0f);             // even count rests at the start
    EXPECT_EQ(EvaluateEase(Ease::Flash, 1, 3, 0), 1.0f);             // odd count rests at the end
    EXPECT_LT(EvaluateEase(Ease::Flash, 0.75f, 2, 1), EvaluateEase(Ease::Flash, 0.75f, 2, 0)); // fading power
}

TEST_F(TweenFixture, FlashInYoyoLoopsEndsAtItsRestingValue) {
    float value = 0, peak = 0;
    int completes = 0;
    // Two flashes take the value up to 10 and back to 0 within one loop, so each yoyo loop,
    // forwards or backwards, ends at 0. With an ordinary ease the third loop would end at 10. The
    // three loops take 1.2 s, well inside the 2 s stepped.
    Tween::To([&] { return value; },
              [&](float v) {
                  value = v;
                  peak = std::max(peak, v);
              },
              10, 0.4f)
        .SetEase(Ease::Flash, 2, 0)
        .SetLoops(3, LoopType::Yoyo)
        .OnComplete([&] { ++completes; });
    tw.StepSeconds(2);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(value, 0);
    // Frames sample the curve and may miss its exact top, so the peak is allowed to fall a little
    // short of 10.
    EXPECT_GT(peak, 9.5f);
}

TEST_F(TweenFixture, KillWithCompletionJumpsToTheEndWithoutItStays) {
    Transform* other = tw.Create("Other")->transform();
    int completeA = 0, completeB = 0, killB = 0;
    Tween a = DOMoveX(t, 10, 1).OnComplete([&] { ++completeA; });
    Tween b = DOMoveX(other, 10, 1).OnComplete([&] { ++completeB; }).OnKill([&] { ++killB; });
    tw.Step(20);
    float stopped = other->position().x;
    ASSERT_GT(stopped, 0);
    // No frame is stepped between the kills and the checks, so the jump to the end and the
    // completion callback must happen inside Kill itself.
    a.Kill(true);
    b.Kill(false);
    EXPECT_EQ(t->position().x, 10);
    EXPECT_EQ(completeA, 1);
    EXPECT_EQ(completeB, 0);
    EXPECT_EQ(killB, 1);
    // The step is long enough for the second tween to have finished had it still been running.
    tw.Step(60);
    EXPECT_EQ(other->position().x, stopped);
}

TEST_F(TweenFixture, JumpPeaksPowerAboveTheStraightLine) {
    t->position({0, 1, 0});
    float peak = 0;
    // At x = 2 the line is at y = 2 and the jump at y = 4, so the greatest gap equals the power of
    // 2. Linear ease keeps x in step with time.
    Tween j = DOJump(t, {4, 3, 0}, 2, 1, 1).SetEase(Ease::Linear);
    j.OnUpdate([&] {
        Vec3 p = t->position();
        float lineY = 1 + 2 * (p.x / 4); // the straight line from (0,1) to (4,3)
        peak = std::max(peak, p.y - lineY);
    });
    tw.StepSeconds(1.2f);
    EXPECT_NEAR(peak, 2.0f, 0.01f);
    EXPECT_EQ(t->position(), Vec3(4, 3, 0));

    // Two hops: back on the line half way.
    t->position({0, 0, 0});
    std::vector<float> ys;
    DOJump(t, {2, 0, 0}, 1, 2, 1).SetEase(Ease::Linear).OnUpdate([&] { ys.push_back(t->position().y); });
    tw.StepSeconds(1.2f);
    // One second gives sixty updates, one entry each, so index 29 is the thirtieth frame. The
    // assertion also guards the indexing below.
    ASSERT_GE(ys.size(), 60u);
    EXPECT_NEAR(ys[29], 0.0f, 0.01f); // 0.5 s: between the hops
    EXPECT_NEAR(ys[14], 1.0f, 0.01f); // 0.25 s: top of the first
}

TEST_F(TweenFixture, SequenceKeepsOrderAndIntervals) {
    std::vector<std::pair<std::string, float>> log;
    auto mark = [&](std::string what) { log.push_back({what, static_cast<float>(Time::time)}); };
    Sequence s = DOTween::Sequence();
    // The timeline is: first move 0 to 0.5, joined scale 0 to 0.25 from the same start, a gap
    // until 0.75, the callback there, then the second move until 1.25. Join adds no length because
    // the scale is shorter than the move beside it.
    s.Append(DOMoveX(t, 1, 0.5f).SetEase(Ease::Linear).OnComplete([&] { mark("first"); }))
        .Join(DOScale(t, 2, 0.25f).OnComplete([&] { mark("joined"); }))
        .AppendInterval(0.25f)
        .AppendCallback([&] { mark("callback"); })
        .Append(
            DOMoveX(t, 3, 0.5f).OnStart([&] { mark("second starts"); }).OnComplete([&] { mark("second"); }));
    s.OnComplete([&] { mark("sequence"); });
    EXPECT_FLOAT_EQ(s.Duration(), 1.25f);
    tw.StepSeconds(0.375f);
    // The first move is linear, so 0.375 of its 0.5 s gives 0.75. The tolerance covers half a
    // frame, since 0.375 s is 22.5 frames.
    EXPECT_NEAR(t->position().x, 0.75f, 0.02f);
    tw.StepSeconds(2);
    ASSERT_EQ(log.size(), 6u);
    // Two pairs share a time, at 0.75 and at 1.25, so only this order tells them apart: the
    // callback comes before the tween appended after it, and the last tween completes before its
    // sequence.
    const char* order[] = {"joined", "first", "callback", "second starts", "second", "sequence"};
    float at[] = {0.25f, 0.5f, 0.75f, 0.75f, 1.25f, 1.25f};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(log[i].first, order[i]);
        // Callbacks fire on frames, so each may be off by up to one frame.
        EXPECT_NEAR(log[i].second, at[i], 1.0f / 60 + 1e-4f) << order[i];
    }
    EXPECT_EQ(t->position().x, 3);
    EXPECT_EQ(t->localScale(), Vec3(2));
}

TEST_F(TweenFixture, RestartingSequenceLoopsReplayTheirCallbacks) {
    int calls = 0, steps = 0;
    Sequence s = DOTween::Sequence();
    // The second move leads back to 0, where each loop starts again. Three loops of 0.4 s fit in
    // the 2 s stepped.
    s.Append(DOMoveX(t, 1, 0.2f)).AppendCallback([&] { ++calls; }).Append(DOMoveX(t, 0, 0.2f));
    s.SetLoops(3).OnStepComplete([&] { ++steps; });
    tw.StepSeconds(2);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(t->position().x, 0);
}

TEST_F(TweenFixture, DestroyedTargetEndsItsTweenQuietly) {
    int updates = 0, callbacks = 0;
    Tween tw1 =
        DOMove(t, {5, 0, 0}, 1).OnUpdate([&] { ++updates; }).OnComplete([&] { ++callbacks; }).OnKill([&] {
            ++callbacks;
        });
    tw.Step(5);
    int before = updates;
    EXPECT_TRUE(DOTween::IsTweening(t));
    Destroy(t->gameObject());
    tw.Step(1); // destruction happens at the end of this frame
    tw.Step(120);
    // The object lives until the end of the frame in which it is destroyed, so one more update may
    // still run.
    EXPECT_LE(updates, before + 1);
    // Neither completion nor kill is reported when the target is gone, although the 120 frames are
    // twice the tween's length.
    EXPECT_EQ(callbacks, 0);
    EXPECT_FALSE(tw1.IsActive());
    EXPECT_EQ(DOTween::TotalActiveTweens(), 0);
    EXPECT_FALSE(tw.LogContains("NullReference"));
}

TEST_F(TweenFixture, KillByTargetLeavesOtherTargetsAlone) {
    Transform* other = tw.Create("Other")->transform();
    Tween a = DOMoveX(t, 1, 1), b = DOScale(t, 2, 1), c = DOMoveX(other, 1, 1);
    // A transform and its game object count as different targets, so killing by the transform
    // takes the first two tweens and leaves this one. KillAll then finds this one and the one on
    // the other transform.
    Tween d = DOVirtual::Float(0, 1, 1, [](float) {}).SetTarget(t->gameObject());
    EXPECT_EQ(DOTween::Kill(t), 2);
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(b.IsActive());
    EXPECT_TRUE(c.IsActive());
    EXPECT_TRUE(d.IsActive());
    EXPECT_FALSE(DOTween::IsTweening(t));
    EXPECT_TRUE(DOTween::IsTweening(t->gameObject()));
    EXPECT_EQ(DOTween::KillAll(), 2);
}

TEST_F(TweenFixture, ZeroOrNegativeDurationCompletesAtTheFirstUpdate) {
    for (float d : {0.0f, -1.0f}) {
        int starts = 0, completes = 0;
        t->position({0, 0, 0});
        // The loop count of -1 asks for endless loops, yet a tween without length still completes
        // just once and does not spin forever.
        DOMove(t, {2, 0, 0}, d).OnStart([&] { ++starts; }).OnComplete([&] { ++completes; }).SetLoops(-1);
        EXPECT_EQ(t->position().x, 0); // nothing before the first update
        tw.Step(1);
        EXPECT_EQ(t->position().x, 2);
        EXPECT_EQ(starts, 1);
        EXPECT_EQ(completes, 1);
        tw.Step(3);
        EXPECT_EQ(completes, 1);
    }
}

TEST_F(TweenFixture, LoopsDelayRelativeAndIncremental) {
    int steps = 0;
    // Each loop starts where the last one ended: 0 to 1, 1 to 2, 2 to 3. The delay applies once,
    // so everything ends at 0.5 + 3 * 0.25 = 1.25 s, within the 1.45 s stepped. A delay before
    // each loop would take 2.25 s.
    DOMoveX(t, 1, 0.25f).SetRelative().SetLoops(3, LoopType::Incremental).SetDelay(0.5f).OnStepComplete([&] {
        ++steps;
    });
    tw.StepSeconds(0.45f);
    EXPECT_EQ(t->position().x, 0); // still waiting
    tw.StepSeconds(1);
    EXPECT_EQ(steps, 3);
    EXPECT_FLOAT_EQ(t->position().x, 3);

    // Turning auto-kill off keeps the finished tween active, which is what lets Restart work
    // below. Its duration counts both loops, 2 * 0.2 s.
    Tween y = DOMoveY(t, 2, 0.2f).SetLoops(2, LoopType::Yoyo).SetAutoKill(false);
    tw.StepSeconds(1);
    EXPECT_EQ(t->position().y, 0);
    EXPECT_TRUE(y.IsComplete());
    EXPECT_TRUE(y.IsActive());
    EXPECT_FLOAT_EQ(y.Duration(), 0.4f);
    y.Restart();
    tw.StepSeconds(0.2f);
    // 0.2 s after the restart the first loop is at its far end.
    EXPECT_NEAR(t->position().y, 2, 1e-4f);
}

TEST_F(TweenFixture, UnscaledTweensRunWhileTimeIsFrozen) {
    float scaled = 0, unscaled = 0;
    bool called = false;
    Time::timeScale = 0;
    DOVirtual::Float(0, 1, 0.5f, [&](float v) { scaled = v; });
    DOVirtual::Float(0, 1, 0.5f, [&](float v) { unscaled = v; }).SetUpdate(true);
    // A delayed call ignores the time scale unless its last argument is false, so it fires
    // although time is frozen.
    DOVirtual::DelayedCall(0.3f, [&] { called = true; });
    tw.StepSeconds(1);
    // The time scale is shared by the whole process, so it is put back before the checks.
    Time::timeScale = 1;
    EXPECT_EQ(scaled, 0);
    EXPECT_EQ(unscaled, 1);
    EXPECT_TRUE(called);
}

TEST_F(TweenFixture, PauseAndPlay) {
    Tween m = DOMoveX(t, 1, 0.5f);
    tw.Step(10);
    m.Pause();
    float x = t->position().x;
    tw.Step(60);
    EXPECT_EQ(t->position().x, x);
    EXPECT_FALSE(m.IsPlaying());
    EXPECT_TRUE(DOTween::IsTweening(t));
    // The second argument asks for playing tweens only, so a paused one no longer counts.
    EXPECT_FALSE(DOTween::IsTweening(t, true));
    m.Play();
    tw.StepSeconds(1);
    EXPECT_EQ(t->position().x, 1);
}

TEST_F(TweenFixture, ShakeAndPunchReturnToTheStart) {
    t->localPosition({1, 1, 1});
    float furthest = 0;
    DOShakePosition(t, 0.5f, 0.5f).OnUpdate([&] {
        furthest = std::max(furthest, Distance(t->localPosition(), Vec3(1)));
    });
    tw.StepSeconds(1);
    // Exact equality holds because the end restores the start position instead of summing offsets.
    EXPECT_EQ(t->localPosition(), Vec3(1, 1, 1));
    EXPECT_GT(furthest, 0.1f);
    EXPECT_LE(furthest, 0.5f + 1e-4f);

    DOPunchScale(t, Vec3(0.5f), 0.4f);
    tw.Step(3);
    EXPECT_GT(t->localScale().x, 1);
    tw.StepSeconds(1);
    EXPECT_EQ(t->localScale(), Vec3(1));
}

TEST_F(TweenFixture, RotationsReachTheirEnds) {
    DORotate(t, {0, 90, 0}, 0.3f);
    tw.StepSeconds(0.5f);
    EXPECT_LT(Q::Angle(t->rotation(), Q::Euler(0, 90, 0)), 0.01f);
    // A full turn ends where it began, so the end alone could not show that it turned. Half way,
    // 90 + 180 = 270 degrees proves that it went round.
    DORotate(t, {0, 360, 0}, 0.3f).SetRelative().SetEase(Ease::Linear);
    tw.Step(9); // 0.15 s: half way round
    EXPECT_LT(Q::Angle(t->rotation(), Q::Euler(0, 270, 0)), 0.5f);
    tw.StepSeconds(0.5f);
    EXPECT_LT(Q::Angle(t->rotation(), Q::Euler(0, 90, 0)), 0.01f);
    t->position({0, 0, 0});
    DOLookAt(t, {0, 0, -5}, 0.2f);
    tw.StepSeconds(0.5f);
    EXPECT_LT(Angle(t->forward(), V3::back), 0.01f);
}

TEST_F(TweenFixture, MaterialColourAndFade) {
    auto m = std::make_shared<Material>();
    m->SetColor("_EdgeColor", Color::Black());
    // The two tweens share a material but change different values: the named colour, and the alpha
    // of the main colour.
    DOColor(m, Color(1, 0, 0, 1), "_EdgeColor", 0.2f);
    DOFade(m, 0.25f, 0.2f);
    EXPECT_TRUE(DOTween::IsTweening(m));
    tw.StepSeconds(0.5f);
    EXPECT_EQ(m->GetColor("_EdgeColor"), Color(1, 0, 0, 1));
    EXPECT_EQ(m->color().a, 0.25f);

    int completes = 0;
    // The tween does not keep the material alive, so dropping the last reference ends it without
    // completing.
    Tween gone = DOFade(m, 0, 1).OnComplete([&] { ++completes; });
    tw.Step(2);
    m.reset(); // nobody holds the material any more
    tw.StepSeconds(1.5f);
    EXPECT_FALSE(gone.IsActive());
    EXPECT_EQ(completes, 0);
}

TEST_F(TweenFixture, CallbacksMayMakeAndKillTweens) {
    int chained = 0;
    Tween first;
    // The handle is declared first so that the callback can capture it by reference and kill its
    // own tween during the update. The kill callback then adds fifty tweens, so the set of running
    // tweens has to cope with both shrinking and growing while it is being updated.
    first = DOMoveX(t, 1, 0.1f).OnUpdate([&] { first.Kill(); }).OnKill([&] {
        for (int i = 0; i < 50; ++i)
            DOVirtual::DelayedCall(
                0.05f, [&] { ++chained; }, false);
    });
    tw.StepSeconds(0.5f);
    EXPECT_EQ(chained, 50);
    EXPECT_EQ(DOTween::TotalActiveTweens(), 0);
}
