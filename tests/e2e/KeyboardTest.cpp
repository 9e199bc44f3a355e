// Keys play the real game as a finger would: through the touches they inject, so whatever covers a
// button covers it for the keys as well.
#include "autoplay/KeyboardControls.h"
#include "engine/camrig/CameraBrain.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerCharacter.h"
#include "game/levels/Cam.h"
#include "game/menus/MenuGame.h"
#include "game/menus/MenuHome.h"
#include "game/menus/MenuLose.h"
#include "game/menus/MenuPause.h"
#include "game/menus/MenuUpgrade.h"
#include "game/services/AdsManager.h"
#include "game/services/OvManager.h"
#include "game/services/SettingManager.h"
#include "tests/e2e/GameFixture.h"

#include <functional>

using namespace e2e;
using States = Orvel::Game::States;
using Orvel::OvBehaviour;

namespace {

// Adds a keyboard to the fixture. Key only queues an event in the input service; a step has to
// take it in before `keyboard` can act on it, which is why Press and Frame order their steps as
// they do.
class KeyboardTest : public GameFixture {
protected:
    void Key(const char* platformName, bool down) {
        es::RawInputEvent e;
        e.kind = down ? es::RawInputEvent::Kind::KeyDown : es::RawInputEvent::Kind::KeyUp;
        e.key = platformName;
        tw->world.Service<es::Input>().Inject(e);
    }
    // One frame as the program runs it: the keys of the last input stage act, then the world steps.
    void Frame() {
        keyboard.Update(tw->world);
        Step();
    }
    // A key pressed for one frame, then a few frames for its tap to land.
    void Press(const char* platformName) {
        Key(platformName, true);
        // A plain step first: the input has to take in the key before Frame lets the controls look
        // at it.
        Step();
        Frame();
        Key(platformName, false);
        // The first of these frames also takes in the release, so the next Press starts with the
        // key up.
        for (int i = 0; i < 4; ++i)
            Frame();
    }
    autoplay::KeyboardControls keyboard;
};

// Opens each cover over the home screen in turn and checks that neither key gets through to the
// play button, then that Return does once all are closed.
TEST_F(KeyboardTest, EnterStartsPlayOnlyWhenNothingCoversThePlayButton) {
    Start();
    struct Cover {
        const char* what;
        std::function<void()> open, close;
    };
    auto& services = *OvBehaviour::OVMANAGER;
    // Each pair opens and closes one cover. The advertisement has no close call here: it is waited
    // out, half a second past the countdown read at that moment.
    std::vector<Cover> covers = {
        {"an advertisement", [&] { services.adsManager->ShowInterstitial(nullptr, -1, true); },
         [&] { StepSeconds(services.adsManager->Countdown() + 0.5f); }},
        {"the settings popup", [&] { services.settingManager->Show(); },
         [&] { services.settingManager->Hide(); }},
        {"the upgrade screen", [&] { game()->menuUpgrade->Display(); }, [&] { game()->menuUpgrade->Hide(); }},
    };
    for (auto& cover : covers) {
        cover.open();
        Step();
        Press("Return");
        Press("Space");
        EXPECT_EQ(game()->state(), States::Home) << cover.what;
        cover.close();
        Step();
    }
    // Checked first, so that an advertisement still showing is not mistaken for a Return key that
    // fails.
    ASSERT_FALSE(services.adsManager->IsShowing());
    Press("Return");
    EXPECT_EQ(game()->state(), States::Playing) << "level 1 has no ad before play";
}

// Steers, pauses and resumes in one run; each part starts from the state the one before it left.
TEST_F(KeyboardTest, ArrowsSteerTheHeroAndPauseFreezesTheLevel) {
    Start();
    Press("Return");
    ASSERT_EQ(game()->state(), States::Playing);
    StepSeconds(0.5f);
    Orvel::PlayerCharacter* hero = OvBehaviour::PLAYER->character.Get();
    es::Vec3 before = hero->transform()->position();
    Key("Left", true);
    // The key stays down for 30 frames. From x = 1.0 the hero has to end below 0.7, so a slight
    // drift does not pass as steering.
    for (int i = 0; i < 30; ++i)
        Frame();
    Key("Left", false);
    Frame();
    es::Vec3 after = hero->transform()->position();
    EXPECT_LT(after.x, before.x - 0.3f) << "left is left on screen";

    Orvel::MenuPause* pause = game()->menuGame->menuPause.Get();
    Press("P");
    ASSERT_TRUE(pause->IsOpen());
    EXPECT_EQ(es::Time::timeScale, 0.0f);
    es::Vec3 frozen = hero->transform()->position();
    Key("Left", true);
    for (int i = 0; i < 30; ++i)
        Frame();
    Key("Left", false);
    // Compared exactly, with no tolerance: with the time scale at 0 even a small movement is an
    // error.
    EXPECT_EQ(hero->transform()->position(), frozen) << "nothing moves while paused";
    Press("Escape");
    EXPECT_FALSE(pause->IsOpen()) << "Escape on the panel resumes";
    EXPECT_EQ(es::Time::timeScale, 1.0f);
    // The same key now does the opposite, because the panel is closed. The game state stays
    // Playing throughout: pausing is the panel and the time scale, not a state of its own.
    Press("Escape");
    EXPECT_TRUE(pause->IsOpen()) << "Escape in a level asks first";
    EXPECT_EQ(game()->state(), States::Playing);
    Press("Return");
    EXPECT_FALSE(pause->IsOpen()) << "Enter resumes";
}

// Follows one fall through its stages: the hero leaves the island, the camera stops following, the
// level is lost, the lose screen appears and a retry resets the camera.
TEST_F(KeyboardTest, WalkingOffTheIslandIsAFallTheCameraWatchesFromTheEdge) {
    Start();
    Press("Return");
    ASSERT_EQ(game()->state(), States::Playing);
    Orvel::PlayerCharacter* hero = OvBehaviour::PLAYER->character.Get();
    auto* cam = dynamic_cast<Orvel::Cam*>(OvBehaviour::CAM.Get());
    es::Transform* eye = cam->ovCamera->transform();
    Key("Left", true);
    // Bounded, so a hero who never falls fails the assertion below instead of hanging the test.
    for (int i = 0; i < 300 && !cam->watchingFall(); ++i)
        Frame();
    Key("Left", false);
    ASSERT_TRUE(cam->watchingFall()) << "the hero never left the island";
    EXPECT_LT(hero->transform()->position().y, -Orvel::Cam::FALL_DEPTH + 0.1f);
    Frame();
    // The reference position for the camera, taken after the frame that also delivers the release
    // of Left.
    es::Vec3 at = eye->position();
    for (int i = 0; i < 20; ++i)
        Frame();
    EXPECT_LT(es::Magnitude(eye->position() - at), 0.01f) << "the camera stays at the edge";
    // Measured from the camera's height: with the camera at y = 10, the hero has to be below -2.
    EXPECT_LT(hero->transform()->position().y, at.y - 12) << "while the hero drops away below it";
    // Stops on the very frame the state changes, so the check that the lose screen is still hidden
    // runs before its delay is over.
    for (int i = 0; i < 120 && game()->state() == States::Playing; ++i)
        Frame();
    EXPECT_EQ(game()->state(), States::Lose) << "the fall ends the level";
    EXPECT_FALSE(game()->menuLose->gameObject()->activeSelf()) << "the lose screen waits a moment";
    // Has to outlast the lose screen's delay; a longer delay needs a longer wait here.
    StepSeconds(1.2f);
    EXPECT_TRUE(game()->menuLose->gameObject()->activeSelf());
    Press("Return"); // retry: the next try is framed on the hero again
    EXPECT_FALSE(cam->watchingFall());
}

// Quit is asked directly with the input service, so plain steps are enough and `keyboard` takes no
// part.
TEST_F(KeyboardTest, ControlQQuits) {
    Start();
    auto& input = tw->world.Service<es::Input>();
    Key("Q", true);
    Step();
    EXPECT_FALSE(autoplay::KeyboardControls::Quit(input)) << "Q alone is a key like any other";
    // Q is let go and stepped once, so that it goes down afresh with Ctrl already injected ahead
    // of it.
    Key("Q", false);
    Step();
    Key("Left Ctrl", true);
    Key("Q", true);
    Step();
    EXPECT_TRUE(autoplay::KeyboardControls::Quit(input));
}

} // namespace
