#include "engine/ui/Text.h"
#include "game/menus/MenuHome.h"
#include "game/menus/MenuUpgrade.h"
#include "game/services/AdsManager.h"
#include "game/services/OvDataManager.h"
#include "game/services/OvManager.h"
#include "tests/game/menus/MenusFixture.h"

namespace menus_test {
namespace {

using States = Game::States;

class MenuFlowTest : public MenusTest {
protected:
    Ambit::AdsManager& ads() const { return *OvBehaviour::OVMANAGER->adsManager; }
    std::vector<States> events;
};

// Level 2 is the first one with interstitials: the retry waits for the ad, then goes Home.
TEST_F(MenuFlowTest, RetryGoesHomeThroughAnInterstitial) {
    Begin(2);
    game->onStateChange.AddListener([this](States s) { events.push_back(s); });
    game->state(States::Playing);
    game->state(States::Lose);
    MenuLose* lose = &*game->menuLose;
    lose->Display();
    Click(&*lose->bRetry);
    EXPECT_TRUE(ads().IsShowing());
    EXPECT_EQ(game->state(), States::Lose) << "not before the ad flow completes";
    tw->StepSeconds(6); // the configured 5 s interstitial
    EXPECT_FALSE(ads().IsShowing());
    EXPECT_EQ(events, (std::vector<States>{States::Playing, States::Lose, States::Home}));
    EXPECT_FALSE(lose->gameObject()->activeSelf());
    EXPECT_TRUE(game->menuHome->gameObject()->activeSelf()) << "the home screen, never straight into a level";
}

TEST_F(MenuFlowTest, WithoutAnAdTheScreenButtonsActAtOnce) {
    Begin(1); // no interstitial below level 2
    game->state(States::Playing);
    Click(&*game->menuGame->bBack);
    EXPECT_EQ(game->state(), States::Home);
    game->state(States::Playing);
    // The win entry needs the level catalogue, which this scene leaves out; the screen is shown first.
    es::Guarded(game, "state", [&] { game->state(States::Win); });
    game->menuWin->Display();
    Click(&*game->menuWin->bNext);
    EXPECT_EQ(game->state(), States::Home);
}

TEST_F(MenuFlowTest, HomeScreenOpensTheUpgradeScreenAndShowsTheLevel) {
    Begin(3);
    MenuHome* home = &*game->menuHome;
    home->Display();
    EXPECT_TRUE(home->bUpgradeMenu->gameObject()->activeSelf());
    EXPECT_EQ(home->tLevel->text, "LEVEL 3");
    Click(&*home->bUpgradeMenu);
    EXPECT_TRUE(game->menuUpgrade->gameObject()->activeSelf());
    Click(&*game->menuUpgrade->bBack);
    tw->StepSeconds(6);
    EXPECT_FALSE(game->menuUpgrade->gameObject()->activeSelf());
}

TEST_F(MenuFlowTest, PlayClosesTheUpgradeScreen) {
    Begin(3);
    game->menuHome->Display();
    Click(&*game->menuHome->bUpgradeMenu);
    ASSERT_TRUE(game->menuUpgrade->gameObject()->activeSelf());
    game->state(States::Playing);
    EXPECT_FALSE(game->menuUpgrade->gameObject()->activeSelf());
    // The home entry needs the level catalogue, which this scene leaves out; the screens change first.
    es::Guarded(game, "state", [&] { game->state(States::Home); });
    EXPECT_FALSE(game->menuUpgrade->gameObject()->activeSelf()) << "still closed on the next return home";
}

TEST_F(MenuFlowTest, RemoveAdsIsOfferedOnlyUntilThePurchaseIsRecorded) {
    Begin(1);
    MenuHome* home = &*game->menuHome;
    home->Display();
    tw->Step();
    EXPECT_TRUE(home->bRemoveAds->gameObject()->activeSelf());
    OvBehaviour::OVMANAGER->dataManager->SetAdsShow(false);
    tw->Step();
    EXPECT_FALSE(home->bRemoveAds->gameObject()->activeSelf());
}

} // namespace
} // namespace menus_test
