// How the movement controller moves and turns a figure from the joystick.
#include "CharactersFixture.h"

namespace chars_test {
namespace {

// Drives figures through their CharacterController and reads back position, rotation, animator
// values and sound requests. Each test makes a figure, sets the joystick and steps the world in
// fixed 0.02 s frames, so distances and angles can be worked out by hand. Input counts only after
// SetPlaying(), which the tests of movement call first.
constexpr float STEP = 0.02f; // one physics step per frame

class CharacterControllerTest : public CharactersTest {
protected:
    CharacterController* Controller(Character* c) { return c->GetComponent<CharacterController>(); }
    // The angle from facing forward, without a sign. It equals the yaw only while the figure stays
    // upright.
    float Yaw(Character* c) { return es::Q::Angle(c->transform()->rotation(), es::Q::identity); }
};

TEST_F(CharacterControllerTest, JoystickInputCountsOnlyDuringPlayButStopAlwaysClears) {
    auto* c = MakeFigure<Character>("Figure");
    CharacterController* ctrl = Controller(c);
    ctrl->JoystickUpdate({0.5f, 0.5f});
    EXPECT_EQ(ctrl->panJoystick, es::Vec2(0, 0)) << "not playing yet";

    SetPlaying();
    ctrl->JoystickUpdate({3.0f, -0.25f});
    EXPECT_EQ(ctrl->panJoystick, es::Vec2(1.0f, -0.25f)) << "each component clamped on its own";

    game->state(Game::States::Lose);
    ctrl->JoystickStop();
    EXPECT_EQ(ctrl->panJoystick, es::Vec2(0, 0));
}

TEST_F(CharacterControllerTest, DiagonalInputMovesAtFullSpeedButBlendsFromTheUnclampedInput) {
    SetPlaying();
    auto* c = MakeFigure<Character>("Figure");
    CharacterController* ctrl = Controller(c);
    ctrl->JoystickUpdate({1, 1});
    tw->Step(50, STEP); // one second

    const es::Vec3 p = c->transform()->position();
    // 50 steps of 0.02 s make one second, so the distance equals the speed. An unclamped diagonal
    // would go about 1.41 times as far.
    EXPECT_NEAR(es::Magnitude(p), ctrl->movementSpeed, 0.05f) << "the direction is clamped to length 1";
    EXPECT_NEAR(p.x, p.z, 0.01f);
    EXPECT_NEAR(ctrl->movementCharacter(), 2.0f, 1e-5f) << "|x + y|, not the length";
    EXPECT_NEAR(Yaw(c), 45.0f, 0.5f) << "faces the joystick direction";
    // Facing the input, all of it is forward motion: sqrt(2), beyond the clamped length.
    EXPECT_NEAR(c->animator->GetFloat("SpeedY"), std::sqrt(2.0f), 0.05f);
    EXPECT_NEAR(c->animator->GetFloat("SpeedX"), 0.0f, 0.05f);
}

TEST_F(CharacterControllerTest, AtRestTheFigureTurnsBackToForwardAt1000DegreesPerSecond) {
    SetPlaying();
    auto* c = MakeFigure<Character>("Figure");
    c->rbCharacter->rotation(es::Q::Euler(0, 90, 0));
    // Body and transform are turned together, so both start from the same 90 degrees.
    c->transform()->rotation(es::Q::Euler(0, 90, 0));

    tw->Step(1, STEP);
    // 1000 degrees per second is 20 per step: 90 becomes 70, three more steps leave 10.
    EXPECT_NEAR(Yaw(c), 70.0f, 0.5f);
    tw->Step(3, STEP);
    EXPECT_NEAR(Yaw(c), 10.0f, 0.5f);
    tw->Step(1, STEP);
    // The last step turns only the 10 that are left. Overshooting to -10 would read as 10 here and
    // fail.
    EXPECT_NEAR(Yaw(c), 0.0f, 0.5f);
}

TEST_F(CharacterControllerTest, OppositeDiagonalGivesNoFootstepMovement) {
    SetPlaying();
    auto* c = MakeFigure<Character>("Figure");
    Controller(c)->JoystickUpdate({-0.7f, 0.7f});
    tw->Step(5, STEP);
    // The components cancel: |-0.7 + 0.7| = 0, although the direction itself is far from zero.
    EXPECT_NEAR(Controller(c)->movementCharacter(), 0.0f, 1e-6f);
    EXPECT_GT(es::Magnitude(c->transform()->position()), 0.5f) << "it still moves";
}

TEST_F(CharacterControllerTest, FootstepsAreHeardOnlyWhileTheFigureMoves) {
    SetPlaying();
    auto* c = MakeFigure<Character>("Figure", {0, 0, 0},
                                    [](Character& f) { f.gameObject()->AddComponent<AnimationSound>(); });
    tw->Step(2, STEP);
    // Sends the key-frame message by hand, so the check does not depend on a clip reaching its
    // event.
    c->gameObject()->SendMessage("Footstep");
    EXPECT_EQ(SoundRequests("Footstep_Concrete"), 0);
    Controller(c)->JoystickUpdate({0, 0.5f});
    tw->Step(2, STEP);
    c->gameObject()->SendMessage("Footstep");
    EXPECT_EQ(SoundRequests("Footstep_Concrete"), 1);
    // The level is lost with the joystick still held: the figure stops where it is, its steps too.
    game->state(Game::States::Lose);
    tw->Step(2, STEP);
    c->gameObject()->SendMessage("Footstep");
    EXPECT_EQ(SoundRequests("Footstep_Concrete"), 1);
}

TEST_F(CharacterControllerTest, ResetSpeedRestoresTheRestingSpeedNotTheLastOne) {
    auto* c = MakeFigure<Character>("Figure");
    ACharacterController* ctrl = Controller(c);
    ctrl->SetSpeed(12, false);
    ctrl->ResetSpeed();
    EXPECT_EQ(ctrl->movementSpeed, 8.0f);
    // The second argument makes the speed the resting one. The 12 set afterwards without it is
    // temporary, so the reset goes back to 10.
    ctrl->SetSpeed(10, true);
    ctrl->SetSpeed(12, false);
    ctrl->ResetSpeed();
    EXPECT_EQ(ctrl->movementSpeed, 10.0f);
}

} // namespace
} // namespace chars_test
