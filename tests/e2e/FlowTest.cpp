/*
 * Walks through the game's screens as a player would and checks what is shown, heard and framed at
 * each point. Every test begins with Start(), which ends on the home screen, and only then takes
 * references to the menus and services, which are reached through OvBehaviour's static pointers.
 * From there it taps buttons or sets the state directly, lets game time pass with Step() or
 * StepSeconds(), and looks at the result. The waits matter: several checks sit just before and
 * just after a delay to pin down its length.
 */
#include "engine/camrig/VirtualCamera.h"
#include "engine/core/Time.h"
#include "engine/platform/NetworkState.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerCharacter.h"
#include "game/levels/Cam.h"
#include "game/levels/Map.h"
#include "game/menus/MenuHome.h"
#include "game/menus/MenuLose.h"
#include "game/services/AdOverlay.h"
#include "game/services/AdsManager.h"
#include "game/services/NoInternetManager.h"
#include "game/services/OvManager.h"
#include "game/services/SettingManager.h"
#include "game/services/SoundManager.h"
#include "tests/e2e/GameFixture.h"

using namespace e2e;
using States = Orvel::Game::States;

namespace {

class FlowTest : public GameFixture {};

TEST_F(FlowTest, ALostLevelShowsTheLoseScreenASecondLaterAndRetryRebuildsIt) {
    Start();
    ASSERT_EQ(game()->state(), States::Home);
    // The name is copied now because the retry builds the map anew, and a pointer to this one
    // could not be relied on.
    std::string level = game()->map()->gameObject()->name;
    Tap(game()->menuHome->bPlay.Get());
    StepSeconds(0.5f);
    ASSERT_EQ(game()->state(), States::Playing);
    Orvel::OvBehaviour::PLAYER->character->Die();
    Step();
    EXPECT_EQ(game()->state(), States::Lose);
    // The state turns to Lose at once but the menu waits. It is still hidden after 0.8 s and there
    // after 1.2 s, which puts the delay between the two.
    StepSeconds(0.8f);
    EXPECT_FALSE(game()->menuLose->gameObject()->activeSelf()) << "not before a second";
    StepSeconds(0.4f);
    ASSERT_TRUE(game()->menuLose->gameObject()->activeSelf());
    Tap(game()->menuLose->bRetry.Get());
    StepSeconds(0.5f);
    EXPECT_EQ(game()->state(), States::Home);
    EXPECT_EQ(game()->map()->gameObject()->name, level) << "the same template again";
    EXPECT_EQ(Orvel::OvBehaviour::DATAMANAGER.Get() != nullptr, true);
}

TEST_F(FlowTest, TheNoInternetPanelShowsOnTheHomeScreenOnlyWhenTheNetworkGoes) {
    Start();
    ASSERT_EQ(game()->state(), States::Home);
    Orvel::Ambit::NoInternetManager& net = *Orvel::OvBehaviour::OVMANAGER->noInternetManager;
    // Compared with an optional that holds true, so "not asked yet" fails as well as "not
    // reachable".
    ASSERT_EQ(net.IsReachable(), std::optional<bool>(true)) << "asked on the home screen's first frame";
    es::NetworkState::UseFixed(false); // the link or the default route is gone
    // The loss goes unnoticed at 4.5 s and is seen by 5.5 s, so the next check falls between the
    // two.
    StepSeconds(4.5f);
    EXPECT_FALSE(net.IsPanelShown()) << "the answer is kept for the check interval";
    StepSeconds(1.0f);
    ASSERT_TRUE(net.IsPanelShown());
    EXPECT_TRUE(net.Panel()->gameObject()->activeInHierarchy());
    // It never covers a level: hidden in play, back on the next home screen.
    Tap(game()->menuHome->bPlay.Get());
    StepSeconds(0.5f);
    ASSERT_EQ(game()->state(), States::Playing);
    EXPECT_FALSE(net.Panel()->gameObject()->activeInHierarchy());
    // Setting the state directly goes back to the home screen without having to win or lose the
    // level.
    game()->state(States::Home);
    Step(2);
    EXPECT_TRUE(net.Panel()->gameObject()->activeInHierarchy());
}

// A quick second tap on the ad's close button must not land on a button of the screen beneath.
TEST_F(FlowTest, TheAdsCloseButtonLiesOverNoButtonOfTheScreensBeneath) {
    Start();
    auto& ads = *Orvel::OvBehaviour::OVMANAGER->adsManager;
    es::ui::Button* close = ads.Overlay()->bClose.Get();
    auto& events = es::ui::EventSystem::Current();
    // The order matters: Playing is reached through the play button of the home screen tested
    // first.
    for (States screen : {States::Home, States::Playing}) {
        if (screen == States::Playing) {
            Tap(game()->menuHome->bPlay.Get());
            StepSeconds(0.5f);
            ASSERT_EQ(game()->state(), States::Playing);
        }
        ads.ShowRewarded(nullptr); // its close button is there from the start
        Step(2);
        ASSERT_TRUE(close->gameObject()->activeInHierarchy());
        // The rectangle is read while the ad is up and laid out, before the tap closes it. Zero
        // width would put the points almost in one place and prove little.
        es::Rect r = close->GetComponent<es::ui::RectTransform>()->screenRect();
        ASSERT_GT(r.width, 0);
        Tap(close);
        ASSERT_FALSE(ads.IsShowing());
        // The centre and two opposite corners, 2 units inside the edge: for x = 10 and width 100
        // that is x = 60, 12 and 108. The ad is closed by now, so whatever is found belongs to the
        // screen beneath.
        for (es::Vec2 at : {es::Vec2{r.x + r.width / 2, r.y + r.height / 2}, es::Vec2{r.x + 2, r.y + 2},
                            es::Vec2{r.x + r.width - 2, r.y + r.height - 2}})
            EXPECT_EQ(events.InteractableAt(at), nullptr) << "state " << static_cast<int>(screen);
    }
}

TEST_F(FlowTest, MusicFollowsTheSoundSwitchAndButtonsClick) {
    Start();
    auto& sound = *Orvel::OvBehaviour::OVMANAGER->soundManager;
    auto& settings = *Orvel::OvBehaviour::OVMANAGER->settingManager;
    // Counts how often a clip was asked for since the start, whether or not it still plays. That
    // tells a loop started twice from one that simply goes on.
    auto requests = [&](const char* clip) {
        int n = 0;
        for (auto& r : audio->Record())
            n += r.clip == clip ? 1 : 0;
        return n;
    };
    EXPECT_TRUE(audio->IsPlaying(sound.LoopVoice("Music"))) << "from the first home screen";
    settings.SetSound(false);
    EXPECT_FALSE(audio->IsPlaying(sound.LoopVoice("Music")));
    settings.SetSound(true);
    EXPECT_TRUE(audio->IsPlaying(sound.LoopVoice("Music")));
    // One request from the first home screen and one from switching the sound back on.
    EXPECT_EQ(requests("Music"), 2);
    settings.SetSound(true);
    EXPECT_EQ(requests("Music"), 2) << "one loop, not a second one over it";
    // Compared with the count before the tap, so earlier clicks do not matter.
    int clicks = requests("Click");
    Tap(game()->menuHome->bPlay.Get());
    EXPECT_EQ(requests("Click"), clicks + 1);
}

// Every home screen starts framed on the hero: no glide in from the camera's last place.
TEST_F(FlowTest, EachHomeScreenStartsFramedOnTheHero) {
    Start();
    auto framed = [&](const char* when) {
        auto* cam = dynamic_cast<Orvel::Cam*>(Orvel::OvBehaviour::CAM.Get());
        // A fatal check inside a lambda leaves only the lambda; the test itself goes on.
        ASSERT_NE(cam, nullptr);
        es::Vec3 hero = Orvel::OvBehaviour::PLAYER->character->transform()->position();
        es::Vec3 at = cam->vcam->RawState().position;
        EXPECT_LT(es::Magnitude(at - (hero + cam->vcam->followOffset)), 0.05f) << when;
    };
    framed("the first home screen");
    Tap(game()->menuHome->bPlay.Get());
    StepSeconds(0.5f);
    ASSERT_EQ(game()->state(), States::Playing);
    // The hero now stands 5 units from the origin (3, 4), far beyond the 0.05 allowed, and the
    // second that follows lets the camera settle there.
    Orvel::OvBehaviour::PLAYER->character->transform()->position({3, 0, 4}); // walked away
    StepSeconds(1.0f);
    game()->state(States::Home);
    // A single frame, so that a camera still gliding towards the hero would be caught on its way.
    Step();
    framed("the next home screen");
}

} // namespace
