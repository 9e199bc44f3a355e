/*
 * Drives the service screens (ad overlay, settings, purchase, no-internet panel) the way a player
 * does, with injected touches on the real prefabs laid over a small game scene. A test loads the
 * scene through Services(), opens a screen through its manager, taps widgets where the layout puts
 * them, then checks what is visible, what the manager saved and whether the game's button was
 * clicked. The click counter and the claimed flag are the shared evidence that a touch stayed on
 * the overlay or passed through it. Services() has to come before any tap, and Drawn() before an
 * ad that should wait for its close button.
 */
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/NetworkState.h"
#include "engine/platform/PrefsStore.h"
#include "engine/render/Renderer2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRenderer.h"
#include "game/services/AdOverlay.h"
#include "game/services/AdsManager.h"
#include "game/services/InAppManager.h"
#include "game/services/NoInternetManager.h"
#include "game/services/OvDataManager.h"
#include "game/services/OvManager.h"
#include "game/services/PurchasePopup.h"
#include "game/services/SettingManager.h"
#include "game/services/SettingPopup.h"
#include "tests/game/frame/GameTest.h"

#include <string>
#include <vector>

using namespace Orvel;
using namespace Orvel::Ambit;

namespace {

// The services root with the shipped screens, and one game button ("Game/Play", sorting order 10)
// in the middle of the screen beneath them.
class OverlaysTest : public test::GameTest {
protected:
    // Copies the shipped prefabs, with the sprites and fonts, into the test's own resource folder,
    // where the asset paths in Services() are looked up. The base SetUp runs first because that
    // folder comes from the base fixture.
    void SetUp() override {
        test::GameTest::SetUp();
        std::filesystem::path real = ES_RESOURCES_DIR;
        for (const char* folder : {"UI/Services", "Sprites", "Fonts"}) {
            // The recursive copy makes the last folder itself but not missing parents: for
            // "UI/Services" this line has to create "UI" first.
            std::filesystem::create_directories((resources / folder).parent_path());
            std::filesystem::copy(real / folder, resources / folder,
                                  std::filesystem::copy_options::recursive);
        }
    }

    // Writes the configuration before loading the scene, because OvManager refers to it by path,
    // without the .json ending. Prefabs are given on the manager components here, so the managers
    // have real screens to show. The returned root belongs to the world.
    OvManager& Services(const std::string& config) {
        WriteFile("Configs/Test.json", config);
        tw->LoadSceneJson(R"({"roots": [
            {"name": "OvManager", "components": [
                {"type": "OvManager", "configPath": "Configs/Test"},
                {"type": "AdsManager", "prefabOverlay": {"asset": "UI/Services/AdOverlay"}},
                {"type": "SettingManager", "prefabPopup": {"asset": "UI/Services/SettingPopup"}},
                {"type": "InAppManager", "prefabConfirm": {"asset": "UI/Services/PurchasePopup"}},
                {"type": "NoInternetManager", "prefabPanel": {"asset": "UI/Services/NoInternetPanel"}}]},
            {"name": "Game", "components": [{"type": "Canvas", "sortingOrder": 10}], "children": [
                {"name": "Play", "components": [{"type": "RectTransform", "sizeDelta": [600, 600]},
                                                {"type": "Image"}, {"type": "Button"}]}]}]})");
        gameButton = Find("Game/Play")->GetComponent<es::ui::Button>();
        gameButton->onClick.AddListener([this] { ++gameClicks; });
        OvManager& root = *OvManager::instance;
        root.OnGameStarted(5); // past the first levels without interstitials
        return root;
    }
    // Draws the UI into a 2D layer with no GL behind it, as a windowed run would.
    void Drawn() { tw->world.Service<es::ui::UiRenderer>().SetRenderer(&layer); }

    // A finger down and up at a screen point, over two frames; `claimed` tells whether the UI took it.
    void Tap(es::Vec2 at, int finger = 1) {
        auto& input = tw->world.Service<es::Input>();
        input.Inject({es::RawInputEvent::Kind::PointerDown, finger, at.x, at.y});
        // Press and release get a frame each, so the UI sees the finger down before it goes up.
        tw->Step();
        // Read between press and release, while the finger is still down; the result belongs to
        // this touch and is overwritten by the next tap.
        claimed = input.IsTouchClaimed(finger);
        input.Inject({es::RawInputEvent::Kind::PointerUp, finger, at.x, at.y});
        tw->Step();
    }
    // A tap on the middle of a widget, where the layout puts it now.
    void Tap(es::Component* widget) {
        // A popup opened since the last frame may not have been laid out yet, so the layout is
        // brought up to date before its rectangle is read. A rectangle at (500, 1200) of size 200
        // x 100 gives a tap at (600, 1250).
        tw->world.Service<es::ui::UiRenderer>().UpdateLayout();
        es::Rect r = widget->GetComponent<es::ui::RectTransform>()->screenRect();
        Tap({r.x + r.width / 2, r.y + r.height / 2});
    }
    // Looks at the whole parent chain: a button that is active itself still counts as hidden
    // inside a closed popup. Null counts as hidden too.
    static bool Shown(es::Component* c) { return c && c->gameObject()->activeInHierarchy(); }

    es::Renderer2D layer;
    es::ui::Button* gameButton = nullptr;
    // Stays unchanged while a screen that should block touches is up; a rise means a touch leaked
    // through.
    int gameClicks = 0;
    bool claimed = false; // whether the last tap's touch went to the UI rather than to the gestures
    static constexpr es::Vec2 MIDDLE{624, 1344}; // on the game's button
    static constexpr es::Vec2 GROUND{300, 700};  // on no widget of the game: the joystick's ground
};

// ---- advertisement -----------------------------------------------------------------------------

TEST_F(OverlaysTest, AdOverlayKeepsEveryTouchFromTheGame) {
    AdsManager& ads = *Services(R"({"interstitialDuration": 2})").adsManager;
    // Both points are tried before the ad opens, so that the later checks can be put down to the
    // overlay and not to a dead button or a point that is claimed anyway.
    Tap(MIDDLE);
    ASSERT_EQ(gameClicks, 1) << "the game's button works while no ad shows";
    Tap(GROUND);
    ASSERT_FALSE(claimed) << "a touch beside the game's widgets goes to the gestures";

    ads.ShowInterstitial(nullptr);
    ASSERT_TRUE(Shown(ads.Overlay()));
    EXPECT_GT(ads.Overlay()->GetComponent<es::ui::Canvas>()->sortingOrder, 20) << "above every game screen";
    // Finger 3 instead of the default 1: the overlay has to take touches whichever finger makes
    // them.
    Tap(MIDDLE, 3);
    EXPECT_EQ(gameClicks, 1) << "the button under the overlay is not clicked";
    Tap(GROUND, 3);
    EXPECT_TRUE(claimed) << "no gesture (the joystick) sees a touch on the overlay";

    // Drawn() was not called, so no close button is awaited; 2.1 s is just past the configured 2
    // s.
    tw->StepSeconds(2.1f); // headless: the ad closes itself at the end of its countdown
    EXPECT_FALSE(ads.IsShowing());
    EXPECT_FALSE(Shown(ads.Overlay()));
    Tap(MIDDLE);
    EXPECT_EQ(gameClicks, 2);
}

TEST_F(OverlaysTest, CountdownShowsWholeSecondsAndTheCloseButtonEndsTheAd) {
    AdsManager& ads = *Services(R"({"interstitialDuration": 3})").adsManager;
    // With a renderer set, a finished ad stays open until its close button is tapped, which is
    // what the second half of this test relies on.
    Drawn();
    es::Time::timeScale = 0; // the countdown is real time
    int calls = 0;
    ASSERT_TRUE(ads.ShowInterstitial([&] { ++calls; }));
    AdOverlay& overlay = *ads.Overlay();
    struct Step {
        float seconds; // real seconds since the ad opened
        const char* shown;
    };
    // The table holds times since the opening, so the loop steps only by the difference: 0.1, 0.8,
    // 0.2 and 1.4 s. The label is the remaining time rounded up: 3 - 0.9 = 2.1 shows "3", 3 - 1.1
    // = 1.9 shows "2", 3 - 2.5 = 0.5 shows "1".
    float elapsed = 0;
    for (Step s : {Step{0.1f, "3"}, Step{0.9f, "3"}, Step{1.1f, "2"}, Step{2.5f, "1"}}) {
        tw->StepSeconds(s.seconds - elapsed);
        elapsed = s.seconds;
        EXPECT_EQ(overlay.tCountdown->text, s.shown) << s.seconds << " s";
        EXPECT_TRUE(Shown(overlay.tCountdown.Get()));
        EXPECT_FALSE(Shown(overlay.bClose.Get())) << "no closing an interstitial before its end";
    }
    // 2.5 + 0.6 = 3.1 s, past the 3 s duration: the countdown gives way to the close button, but
    // the action has not run yet.
    tw->StepSeconds(0.6f);
    EXPECT_TRUE(ads.IsShowing()) << "a drawn ad waits for the player's close";
    EXPECT_FALSE(Shown(overlay.tCountdown.Get()));
    ASSERT_TRUE(Shown(overlay.bClose.Get()));
    EXPECT_EQ(calls, 0);
    tw->StepSeconds(5);
    EXPECT_EQ(calls, 0);

    Tap(overlay.bClose.Get());
    EXPECT_FALSE(ads.IsShowing());
    EXPECT_FALSE(Shown(&overlay));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(gameClicks, 0) << "the close button's touch is not the game's";
    tw->StepSeconds(1);
    EXPECT_EQ(calls, 1) << "the action runs once";
}

TEST_F(OverlaysTest, RewardedCloseButtonForfeitsTheRewardBeforeTheEnd) {
    AdsManager& ads = *Services(R"({"rewardedDuration": 3})").adsManager;
    Drawn();
    std::vector<bool> results;
    ads.ShowRewarded([&](bool ok) { results.push_back(ok); });
    // 1.8 s remain, rounded up to "2". Closing now answers false at once, while the second video
    // below runs its full 3 s and answers true, though not before its close button is tapped.
    tw->StepSeconds(1.2f);
    ASSERT_TRUE(Shown(ads.Overlay()->bClose.Get())) << "a rewarded video can be left at any time";
    EXPECT_EQ(ads.Overlay()->tCountdown->text, "2");
    Tap(ads.Overlay()->bClose.Get());
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_FALSE(Shown(ads.Overlay()));

    ads.ShowRewarded([&](bool ok) { results.push_back(ok); });
    tw->StepSeconds(3.1f);
    EXPECT_EQ(results, std::vector<bool>{false}) << "watched to the end, waiting for the close";
    Tap(ads.Overlay()->bClose.Get());
    EXPECT_EQ(results, (std::vector<bool>{false, true}));
}

// ---- settings ----------------------------------------------------------------------------------

TEST_F(OverlaysTest, SettingSwitchesFlipTheSavedValuesAndTheirLabels) {
    OvManager& root = Services("{}");
    SettingManager& settings = *root.settingManager;
    // The popup exists before it is first shown, so its widgets can be fetched while it is hidden.
    SettingPopup& popup = *settings.Popup();
    EXPECT_FALSE(Shown(&popup));
    settings.Show();
    ASSERT_TRUE(Shown(&popup));
    EXPECT_EQ(popup.tSound->text, "ON");
    EXPECT_EQ(popup.tVibration->text, "ON");

    struct Case {
        const char* name;
        es::ui::Button* button;
        es::ui::Text* label;
        const char* key;
        // A pointer to the getter lets one loop check both switches against the manager as well as
        // against the saved value and the label.
        bool (SettingManager::*get)() const;
    };
    for (Case c :
         {Case{"sound", popup.bSound.Get(), popup.tSound.Get(), "AMBIT_SOUND1", &SettingManager::GetSound},
          Case{"vibration", popup.bVibration.Get(), popup.tVibration.Get(), "AMBIT_VIBRATION1",
               &SettingManager::GetVibration}}) {
        Tap(c.button);
        EXPECT_FALSE((settings.*c.get)()) << c.name;
        // The fallback of 7 is neither 0 nor 1, so a key that was not saved at all fails the
        // check.
        EXPECT_EQ(es::Prefs::Get().GetInt(c.key, 7), 0) << c.name;
        EXPECT_EQ(c.label->text, "OFF") << c.name;
        Tap(c.button);
        EXPECT_TRUE((settings.*c.get)()) << c.name;
        EXPECT_EQ(es::Prefs::Get().GetInt(c.key, 7), 1) << c.name;
        EXPECT_EQ(c.label->text, "ON") << c.name;
    }
    // No tap and no frame lies between this call and the check: the open popup has to follow the
    // manager's value directly.
    settings.SetSound(false); // changed elsewhere while the popup is open
    EXPECT_EQ(popup.tSound->text, "OFF");
    EXPECT_EQ(gameClicks, 0) << "the popup's touches are its own";

    Tap(popup.bClose.Get());
    EXPECT_FALSE(settings.IsShown());
    EXPECT_FALSE(Shown(&popup));
}

// ---- purchase ----------------------------------------------------------------------------------

TEST_F(OverlaysTest, PurchaseConfirmBuysAndCancelDoesNot) {
    OvManager& root = Services(R"({"InAppRemoveAds": "com.test.removeads"})");
    InAppManager& store = *root.inAppManager;
    PurchasePopup& popup = *store.ConfirmPopup();
    EXPECT_FALSE(Shown(&popup));

    ASSERT_TRUE(store.BuyProductIDAdsRemove());
    ASSERT_TRUE(Shown(&popup));
    // Cancelling drops the pending purchase and leaves the ads on, and the same product can be
    // asked for again right after.
    Tap(popup.bCancel.Get());
    EXPECT_FALSE(Shown(&popup));
    EXPECT_FALSE(store.IsPurchasePending());
    EXPECT_TRUE(root.dataManager->GetAdsShow());

    store.BuyProductIDAdsRemove();
    Tap(popup.bConfirm.Get());
    EXPECT_FALSE(Shown(&popup));
    EXPECT_FALSE(root.dataManager->GetAdsShow());
    EXPECT_EQ(es::Prefs::Get().GetInt("AMBIT_ADSSHOW1", 7), 0);
    // Once bought, the request is refused before the popup opens, so a product cannot be confirmed
    // twice.
    EXPECT_FALSE(store.BuyProductIDAdsRemove()) << "bought already";
    EXPECT_FALSE(Shown(&popup));
    EXPECT_EQ(gameClicks, 0);
}

// ---- network check -----------------------------------------------------------------------------

TEST_F(OverlaysTest, NoInternetPanelFollowsTheCheckAndLetsTouchesThrough) {
    // The short interval lets a step of 0.2 s outlast the kept answer, so the next CheckInternet()
    // reads the network again.
    OvManager& root = Services(R"({"internetCheckInterval": 0.1})");
    NoInternetManager& net = *root.noInternetManager;
    EXPECT_FALSE(Shown(net.Panel()));
    es::NetworkState::UseFixed(false); // no default route
    net.CheckInternet();
    ASSERT_TRUE(net.IsPanelShown());
    EXPECT_TRUE(Shown(net.Panel()));
    // Unlike the ad overlay, this panel does not take the touch, so the click reaches the game
    // underneath.
    Tap(MIDDLE);
    EXPECT_EQ(gameClicks, 1) << "the game stays playable offline";
    es::NetworkState::UseFixed(true);
    tw->StepSeconds(0.2f);
    net.CheckInternet();
    EXPECT_FALSE(Shown(net.Panel())) << "the network is back";
    es::NetworkState::UseFixed(false);
    tw->StepSeconds(0.2f);
    net.CheckInternet();
    ASSERT_TRUE(Shown(net.Panel()));
    // The network is still off and no time passes before the next check, so the panel hides
    // because of the ads setting alone and not because of a new reading.
    root.dataManager->SetAdsShow(false);
    net.CheckInternet();
    EXPECT_FALSE(Shown(net.Panel()));
}

} // namespace
