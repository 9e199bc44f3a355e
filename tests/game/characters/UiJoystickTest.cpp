// What the floating joystick reports for a finger on the screen.
#include "CharactersFixture.h"

#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/menus/MenuGame.h"

#include <vector>

namespace chars_test {
namespace {

// One call of the joystick's onMove: the finger's offset from the centre as a fraction of the
// radius, and the phase of the touch.
struct Report {
    es::Vec2 value;
    UiJoystick::e_Action action;
};

// Reports pile up in order from Listen on and are not cleared, so a test's indices count from its
// first touch: index 0 is the BEGAN of the first Down.
class UiJoystickTest : public CharactersTest {
protected:
    // The game and the input service each take their own screen size, so both are set together to
    // keep them in agreement.
    void Screen(int width, int height) {
        Orvel::Screen::width = width;
        Orvel::Screen::height = height;
        tw->world.Service<es::Input>().SetScreenSize(width, height);
    }
    // Has to run before a test uses `joystick` or expects reports: until then the pointer is null
    // and nothing is recorded.
    void Listen() {
        joystick = game->menuGame->uiJoystick.Get();
        joystick->onMove().AddListener([this](es::Vec2 v, UiJoystick::e_Action a) {
            reports.push_back({v, a});
        });
    }
    // Steps once after each event, so that every event is handled in a frame of its own and gives
    // its own report.
    void Finger(es::RawInputEvent::Kind kind, float x, float y) {
        tw->world.Service<es::Input>().Inject({kind, 1, x, y});
        tw->Step();
    }
    void Down(float x, float y) { Finger(es::RawInputEvent::Kind::PointerDown, x, y); }
    void Move(float x, float y) { Finger(es::RawInputEvent::Kind::PointerMove, x, y); }
    void Up(float x, float y) { Finger(es::RawInputEvent::Kind::PointerUp, x, y); }

    UiJoystick* joystick = nullptr;
    std::vector<Report> reports;
};

void ExpectReport(const Report& r, es::Vec2 value, UiJoystick::e_Action action) {
    EXPECT_NEAR(r.value.x, value.x, 1e-4f);
    EXPECT_NEAR(r.value.y, value.y, 1e-4f);
    EXPECT_EQ(r.action, action);
}

// The radius is 200 pixels at the reference height of 2688, so at 1344 it is 200 * 1344 / 2688 =
// 100. Moves of 50 and 40 pixels then give 0.5 and 0.4. Lifting the finger repeats the last value
// with ENDED; it does not report zero.
TEST_F(UiJoystickTest, TheRadiusScalesWithTheScreenHeight) {
    Screen(624, 1344);
    Listen();
    EXPECT_FLOAT_EQ(joystick->GetMaxDistance(), 100.0f);

    Down(300, 600);
    Move(350, 600);
    Move(300, 640);
    Up(300, 640);
    ASSERT_EQ(reports.size(), 4u);
    ExpectReport(reports[0], {0, 0}, UiJoystick::e_Action::BEGAN);
    ExpectReport(reports[1], {0.5f, 0}, UiJoystick::e_Action::EXECUTING);
    ExpectReport(reports[2], {0, 0.4f}, UiJoystick::e_Action::EXECUTING);
    ExpectReport(reports[3], {0, 0.4f}, UiJoystick::e_Action::ENDED);
}

// The first move goes 300 pixels with a radius of 200: the value is capped at 1 and the centre
// moves from 100 to 200. The move back to 350 then gives (350 - 200) / 200 = 0.75; with the centre
// still at 100 the finger would be 250 pixels away, still past the radius.
TEST_F(UiJoystickTest, DraggingPastTheRadiusPullsTheCentreBehindTheFinger) {
    Listen();
    Down(100, 1000);
    Move(400, 1000);
    Move(350, 1000);
    ASSERT_EQ(reports.size(), 3u);
    ExpectReport(reports[1], {1, 0}, UiJoystick::e_Action::EXECUTING);
    // The centre now lies 200 pixels behind the finger, at x = 200.
    ExpectReport(reports[2], {0.75f, 0}, UiJoystick::e_Action::EXECUTING);
}

TEST_F(UiJoystickTest, TheRingAndKnobShowWhereTheThumbIsOnlyWhileItIsDown) {
    Listen();
    // Image positions in reference pixels; this screen is the reference size.
    auto at = [](es::ui::Image* image) {
        return image->GetComponent<es::ui::RectTransform>()->anchoredPosition;
    };
    EXPECT_FALSE(joystick->iBg->gameObject()->activeSelf()) << "nothing before the first touch";
    EXPECT_FALSE(joystick->iPoint->gameObject()->activeSelf());
    Down(100, 1000);
    EXPECT_TRUE(joystick->Shown());
    EXPECT_EQ(at(&*joystick->iBg), es::Vec2(100, 1000)) << "the ring where the thumb landed";
    Move(250, 1000);
    EXPECT_EQ(at(&*joystick->iPoint), es::Vec2(250, 1000)) << "the knob follows the thumb";
    // The finger is 500 pixels from where it landed, so the ring moves to 600 - 200 = 400 while
    // the knob stays under the finger.
    Move(600, 1000);
    EXPECT_EQ(at(&*joystick->iBg), es::Vec2(400, 1000)) << "the ring is pulled behind";
    EXPECT_EQ(at(&*joystick->iPoint), es::Vec2(600, 1000));
    Up(600, 1000);
    EXPECT_FALSE(joystick->iBg->gameObject()->activeSelf()) << "hidden on release";
    EXPECT_FALSE(joystick->iPoint->gameObject()->activeSelf());
}

// With a fixed centre neither the cap nor the pull applies: 400 pixels over a radius of 200 gives
// 2, so a listener can receive values above 1.
TEST_F(UiJoystickTest, AStaticJoystickKeepsItsCentreAndReportsBeyondOne) {
    Listen();
    joystick->isStatic = true;
    Down(100, 1000);
    Move(500, 1000);
    ASSERT_EQ(reports.size(), 2u);
    ExpectReport(reports[1], {2, 0}, UiJoystick::e_Action::EXECUTING);
}

TEST_F(UiJoystickTest, TheJoystickDrivesThePlayersCharacterOnlyDuringPlay) {
    auto* hero = MakeFigure<PlayerCharacter>("Hero");
    player->character = hero;
    auto ctrl = hero->controller();
    Down(100, 1000);
    Move(200, 1000);
    EXPECT_EQ(ctrl->panJoystick, es::Vec2(0, 0)) << "not playing";
    // Ends the touch made outside play, so the next Down begins a new one.
    Up(200, 1000);

    SetPlaying();
    game->menuGame->Display();
    Down(100, 1000);
    // 100 pixels on each axis over a radius of 200 gives 0.5 and 0.5.
    Move(200, 1100);
    EXPECT_NEAR(ctrl->panJoystick.x, 0.5f, 1e-4f);
    EXPECT_NEAR(ctrl->panJoystick.y, 0.5f, 1e-4f);
    Up(200, 1100);
    // The controller is back at zero although the ENDED report carries the last value, so the
    // release itself has to stop the character.
    EXPECT_EQ(ctrl->panJoystick, es::Vec2(0, 0));
}

// A touch only hides the overlay for the current run; each later entry into Playing decides anew
// whether to show it.
TEST_F(UiJoystickTest, TheTutorialShowsOnLevelOneUntilTheFirstTouchAndNeverLater) {
    es::GameObject* tutorial = player->tutorial.Get();
    SetPlaying();
    EXPECT_TRUE(tutorial->activeSelf());
    Down(100, 1000);
    EXPECT_FALSE(tutorial->activeSelf());
    Up(100, 1000);

    game->state(Game::States::Lose);
    game->state(Game::States::Playing);
    EXPECT_TRUE(tutorial->activeSelf()) << "every start of level 1 until an element is picked";
    game->state(Game::States::Lose);
    EXPECT_FALSE(tutorial->activeSelf()) << "never under the lose screen";

    // The level is raised before play starts again, because the overlay is decided on entering
    // Playing.
    OvBehaviour::DATAMANAGER->NextLevel();
    game->state(Game::States::Playing);
    EXPECT_FALSE(tutorial->activeSelf()) << "never from level 2 on";
}

} // namespace
} // namespace chars_test
