// Touches, mouse and keys as the game reads them after events were injected.
#include "engine/input/Input.h"
#include "engine/testing/TestWorld.h"

#include "tests/engine/input/InputEvents.h"

#include <gtest/gtest.h>

using namespace es;
using Kind = RawInputEvent::Kind;

namespace {

using test::Key;
using test::Pointer;

// Gives each test a fresh world and its Input service. Tests inject raw events, which become
// readable as touches, mouse state or keys after the next step.
class InputTest : public ::testing::Test {
protected:
    TestWorld tw;
    // Members are initialised in declaration order, so tw has to stay above this reference.
    Input& input = tw.world.Service<Input>();
};

TEST_F(InputTest, TouchGoesThroughItsPhasesFrameByFrame) {
    input.Inject(Pointer(Kind::PointerDown, 1, 100, 200));
    tw.Step();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input.GetTouch(0).fingerId, 1);
    EXPECT_EQ(input.GetTouch(0).position, Vec2(100, 200));

    input.Inject(Pointer(Kind::PointerMove, 1, 110, 190));
    input.Inject(Pointer(Kind::PointerMove, 1, 130, 180));
    tw.Step();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    // Both moves fall into one frame and add up: from (100, 200) to (130, 180) is (30, -20), not
    // the last move's (20, -10).
    EXPECT_EQ(input.GetTouch(0).deltaPosition, Vec2(30, -20));

    tw.Step();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
    // A frame without events keeps the touch but resets its delta.
    EXPECT_EQ(input.GetTouch(0).deltaPosition, Vec2(0));

    input.Inject(Pointer(Kind::PointerUp, 1, 140, 180));
    tw.Step();
    // A lifted touch stays listed for one frame as Ended, so that the game can read its final
    // position, and is gone the frame after.
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(input.GetTouch(0).position, Vec2(140, 180));
    EXPECT_EQ(input.GetTouch(0).startPosition, Vec2(100, 200));

    tw.Step();
    EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(InputTest, TapInsideOneFrameIsSpreadOverTwoFrames) {
    // Three events for one pointer wait before a single step. A frame shows one press or release
    // of it, so they come out as Began, Ended and Began again over three steps; otherwise a fast
    // tap would go unnoticed.
    input.Inject(Pointer(Kind::PointerDown, 0, 5, 5));
    input.Inject(Pointer(Kind::PointerUp, 0, 5, 5));
    input.Inject(Pointer(Kind::PointerDown, 0, 50, 50)); // a second tap right after
    tw.Step();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    tw.Step();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    tw.Step();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input.GetTouch(0).position, Vec2(50, 50));
}

TEST_F(InputTest, MouseIsFingerZeroAndTouchesSimulateIt) {
    input.Inject(Pointer(Kind::PointerMove, 0, 7, 8)); // hovering
    tw.Step();
    EXPECT_EQ(input.touchCount(), 0);
    // Moving without a press updates the mouse position but makes no touch.
    EXPECT_EQ(input.mousePosition(), Vec2(7, 8));
    EXPECT_FALSE(input.GetMouseButton(0));

    input.Inject(Pointer(Kind::PointerDown, 2, 300, 400)); // a touch screen finger
    tw.Step();
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_TRUE(input.GetMouseButton(0));
    EXPECT_FALSE(input.GetMouseButton(1));
    input.Inject(Pointer(Kind::PointerDown, 3, 10, 10)); // a second finger does not take the mouse over
    input.Inject(Pointer(Kind::PointerMove, 2, 310, 420));
    tw.Step();
    // The down edge lasts a single frame, and the position follows finger 2 rather than the newer
    // finger 3 at (10, 10).
    EXPECT_FALSE(input.GetMouseButtonDown(0));
    EXPECT_EQ(input.mousePosition(), Vec2(310, 420));
    EXPECT_EQ(input.touchCount(), 2);
    input.Inject(Pointer(Kind::PointerUp, 2, 310, 420));
    tw.Step();
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    // Finger 3 is still held here, yet button 0 is up: the simulated mouse does not pass to a
    // remaining finger.
    EXPECT_FALSE(input.GetMouseButton(0));

    input.simulateMouseWithTouches = false;
    input.Inject(Pointer(Kind::PointerDown, 4, 1, 1));
    tw.Step();
    // With the simulation off, a new finger leaves the mouse button alone.
    EXPECT_FALSE(input.GetMouseButton(0));
}

TEST_F(InputTest, KeysByLowerCaseNameWithDownHeldAndUp) {
    // Injected names are folded to lower case, so "Escape" is asked for as "escape" and "W" as
    // "w".
    input.Inject(Key(Kind::KeyDown, "Escape"));
    input.Inject(Key(Kind::KeyDown, "W"));
    tw.Step();
    EXPECT_TRUE(input.GetKeyDown("escape"));
    EXPECT_TRUE(input.GetKey("w"));
    EXPECT_TRUE(input.GetKeyDown("w"));
    EXPECT_FALSE(input.GetKey("a"));

    input.Inject(Key(Kind::KeyDown, "W")); // key repeat
    tw.Step();
    EXPECT_TRUE(input.GetKey("w"));
    // A repeated KeyDown for a held key keeps it held but gives no new down edge, so one-shot
    // actions do not fire again.
    EXPECT_FALSE(input.GetKeyDown("w"));

    input.Inject(Key(Kind::KeyUp, "W"));
    tw.Step();
    EXPECT_TRUE(input.GetKeyUp("w"));
    // On the frame of the release the up edge is true and the held state is already false.
    EXPECT_FALSE(input.GetKey("w"));
    tw.Step();
    EXPECT_FALSE(input.GetKeyUp("w"));
}

TEST_F(InputTest, QuickKeyPressShowsDownThenUp) {
    input.Inject(Key(Kind::KeyDown, "Space"));
    // Queued in the same frame as the press, the release is put off to the next step, so code that
    // polls once a frame still sees the key held.
    input.Inject(Key(Kind::KeyUp, "Space"));
    tw.Step();
    EXPECT_TRUE(input.GetKeyDown("space"));
    EXPECT_TRUE(input.GetKey("space"));
    tw.Step();
    EXPECT_TRUE(input.GetKeyUp("space"));
    EXPECT_FALSE(input.GetKey("space"));
}

TEST_F(InputTest, CancelledTouchesEndAsCanceled) {
    input.Inject(Pointer(Kind::PointerDown, 1, 1, 1));
    tw.Step();
    input.CancelAllTouches();
    tw.Step();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Canceled);
    // The cancelled finger was also driving the simulated mouse, so its button is let go as well.
    EXPECT_FALSE(input.GetMouseButton(0));
    input.Inject(Pointer(Kind::PointerUp, 1, 1, 1)); // the platform's late release changes nothing
    tw.Step();
    // Canceled is reported for one frame, like Ended; the late release neither brings the touch
    // back nor adds another.
    EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(InputTest, ClaimLastsForTheTouchOnly) {
    input.Inject(Pointer(Kind::PointerDown, 1, 1, 1));
    tw.Step();
    // Claims are asked for by finger id, and ids are reused, so a claim that outlived its touch
    // would swallow the next press with id 1.
    input.ClaimTouch(1);
    EXPECT_TRUE(input.IsTouchClaimed(1));
    input.Inject(Pointer(Kind::PointerUp, 1, 1, 1));
    // One step shows the touch as Ended, the second removes it.
    tw.Step(2);
    input.Inject(Pointer(Kind::PointerDown, 1, 1, 1));
    tw.Step();
    EXPECT_FALSE(input.IsTouchClaimed(1));
}

} // namespace
