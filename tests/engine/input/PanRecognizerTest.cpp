// The pan gesture over injected touches, through the world's GestureManager.
#include "engine/input/PanRecognizer.h"
#include "engine/input/GestureManager.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer2D.h"
#include "engine/testing/TestWorld.h"

#include "tests/engine/input/InputEvents.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace es;
using Kind = RawInputEvent::Kind;

namespace {

using test::Pointer;

// Copies the values at the time of the callback, because the recognizer passed to it keeps
// changing in later frames.
struct Seen {
    GestureState state;
    Vec2 focus;
    Vec2 translation;
};

// Registers one pan recognizer and records every state update it sends. Members are destroyed in
// reverse order, so pan goes while the manager in tw still exists and can drop it.
class PanTest : public ::testing::Test {
protected:
    void SetUp() override {
        pan.startThreshold = 20;
        pan.stateUpdated.AddListener([this](PanRecognizer& p) {
            seen.push_back({p.state(), p.focusPoint(), p.translation()});
        });
        gestures.AddRecognizer(&pan);
    }
    // Delivers one event per frame. A test that needs several events in the same frame injects
    // them itself and steps once.
    void Frame(RawInputEvent e) {
        input.Inject(e);
        tw.Step();
    }
    TestWorld tw;
    Input& input = tw.world.Service<Input>();
    GestureManager& gestures = tw.world.Service<GestureManager>();
    PanRecognizer pan;
    std::vector<Seen> seen;
};

TEST_F(PanTest, BeginsPastTheThresholdChangesWhileMovingAndEndsOnRelease) {
    Frame(Pointer(Kind::PointerDown, 1, 100, 100));
    Frame(Pointer(Kind::PointerMove, 1, 110, 100)); // 10 px: under the threshold
    EXPECT_EQ(pan.state(), GestureState::Possible);
    EXPECT_TRUE(seen.empty());

    // Now 25 px from the press, past the threshold of 20. Translation counts from the press and
    // not from the crossing, hence (25, 0).
    Frame(Pointer(Kind::PointerMove, 1, 125, 100));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].state, GestureState::Began);
    EXPECT_EQ(seen[0].focus, Vec2(125, 100));
    EXPECT_EQ(seen[0].translation, Vec2(25, 0));
    EXPECT_EQ(pan.startPoint(), Vec2(100, 100));

    Frame(Pointer(Kind::PointerMove, 1, 125, 160));
    tw.Step(); // no movement: no event
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].state, GestureState::Changed);
    // GESTURE_EXECUTING compares equal to Changed, so either can be tested for.
    EXPECT_EQ(seen[1].state, GESTURE_EXECUTING);
    EXPECT_EQ(seen[1].focus, Vec2(125, 160));
    // The idle frame cleared the per-frame delta, while the total translation is kept.
    EXPECT_EQ(pan.deltaTranslation(), Vec2(0));

    Frame(Pointer(Kind::PointerUp, 1, 130, 160));
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2].state, GestureState::Ended);
    EXPECT_EQ(seen[2].focus, Vec2(130, 160));
    // The position of the release counts too: (130, 160) less the start (100, 100) is (30, 60).
    EXPECT_EQ(seen[2].translation, Vec2(30, 60));
    // Ended lasts one frame, after which the recognizer is ready for another pan.
    tw.Step();
    EXPECT_EQ(pan.state(), GestureState::Possible);
}

TEST_F(PanTest, ReleaseBeforeTheThresholdFails) {
    Frame(Pointer(Kind::PointerDown, 1, 100, 100));
    Frame(Pointer(Kind::PointerMove, 1, 105, 100));
    Frame(Pointer(Kind::PointerUp, 1, 105, 100));
    ASSERT_EQ(seen.size(), 1u);
    // Failure is reported through the same event, although the pan never began.
    EXPECT_EQ(seen[0].state, GestureState::Failed);
}

TEST_F(PanTest, ClaimedTouchIsNeverSeen) {
    Frame(Pointer(Kind::PointerDown, 1, 100, 100));
    // The claim comes a frame after the press and still holds the pan back, though the finger then
    // travels 150 px, far past the threshold.
    input.ClaimTouch(1); // as the UI does for a touch that starts on a button
    for (int i = 1; i <= 5; ++i)
        Frame(Pointer(Kind::PointerMove, 1, 100 + 30.0f * float(i), 100));
    Frame(Pointer(Kind::PointerUp, 1, 250, 100));
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(pan.state(), GestureState::Possible);
}

TEST_F(PanTest, TwoFingersPanAtTheirCentroidWithoutJumps) {
    // With no threshold the pan begins on the press itself, before any movement.
    pan.startThreshold = 0;
    Frame(Pointer(Kind::PointerDown, 1, 100, 100));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].state, GestureState::Began);
    Frame(Pointer(Kind::PointerDown, 2, 300, 100)); // joins: focus moves, translation does not
    // The centroid of x = 100 and x = 300 is 200. If the jump of the focus counted as movement,
    // translation would read (100, 0).
    EXPECT_EQ(pan.focusPoint(), Vec2(200, 100));
    EXPECT_EQ(pan.translation(), Vec2(0));
    // Both moves share a frame so that the centroid goes from y = 100 to 140 in one update; one
    // finger alone would shift it by 20.
    input.Inject(Pointer(Kind::PointerMove, 1, 100, 140));
    input.Inject(Pointer(Kind::PointerMove, 2, 300, 140));
    tw.Step();
    EXPECT_EQ(pan.state(), GestureState::Changed);
    EXPECT_EQ(pan.focusPoint(), Vec2(200, 140));
    EXPECT_EQ(pan.translation(), Vec2(0, 40));
    Frame(Pointer(Kind::PointerUp, 1, 100, 140)); // one lifts: the other carries on
    EXPECT_TRUE(pan.IsExecuting());
    // The focus jumps to the remaining finger, and again the translation stays as it was.
    EXPECT_EQ(pan.focusPoint(), Vec2(300, 140));
    EXPECT_EQ(pan.translation(), Vec2(0, 40));
}

TEST_F(PanTest, CancelledTouchesCancelThePanAndDisablingCancelsToo) {
    pan.startThreshold = 0;
    Frame(Pointer(Kind::PointerDown, 1, 10, 10));
    input.CancelAllTouches();
    tw.Step();
    EXPECT_EQ(seen.back().state, GestureState::Cancelled);

    Frame(Pointer(Kind::PointerDown, 2, 10, 10));
    EXPECT_EQ(pan.state(), GestureState::Began);
    pan.enabled(false);
    // Disabling reports the cancellation at once, without waiting for a step.
    EXPECT_EQ(seen.back().state, GestureState::Cancelled);
    // An 80 px move would count as a pan if the recognizer were still enabled.
    Frame(Pointer(Kind::PointerMove, 2, 90, 10));
    EXPECT_EQ(seen.back().state, GestureState::Cancelled);
}

TEST_F(PanTest, DestroyedRecognizerLeavesTheManager) {
    auto other = std::make_unique<PanRecognizer>();
    gestures.AddRecognizer(other.get());
    // The other one is the fixture's own pan, added in SetUp.
    EXPECT_EQ(gestures.recognizerCount(), 2);
    other.reset();
    EXPECT_EQ(gestures.recognizerCount(), 1);
    Frame(Pointer(Kind::PointerDown, 1, 10, 10)); // still safe to update
}

TEST_F(PanTest, ShowTouchesDrawsACircleUnderEachFingerOnlyWhenOn) {
    Renderer2D r2d;
    gestures.SetRenderer(&r2d);
    Frame(Pointer(Kind::PointerDown, 1, 200, 300));
    EXPECT_EQ(r2d.QuadCount(), 0);
    gestures.showTouches = true;
    // The finger rests in this frame: the circle is drawn while a touch is down, not just when an
    // event arrives.
    tw.Step();
    ASSERT_GT(r2d.QuadCount(), 0);
    // Starts inside out so that the first corner sets both bounds. The box around all quads then
    // gives the circle's centre, which must be the finger, and its width, twice the radius.
    Vec2 lo(1e9f), hi(-1e9f);
    for (auto& q : r2d.Quads())
        for (auto& v : q.v) {
            lo = glm::min(lo, Vec2(v.x, v.y));
            hi = glm::max(hi, Vec2(v.x, v.y));
        }
    EXPECT_NEAR((lo.x + hi.x) / 2, 200, 0.5f);
    EXPECT_NEAR((lo.y + hi.y) / 2, 300, 0.5f);
    EXPECT_NEAR(hi.x - lo.x, 2 * gestures.touchRadius, 0.5f);
}

} // namespace
