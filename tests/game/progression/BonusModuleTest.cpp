#include "engine/platform/PrefsStore.h"
#include "engine/ui/Image.h"
#include "game/progression/ExcludeBonus.h"
#include "tests/game/progression/ProgressionFixture.h"

#include <algorithm>

namespace progression_test {
namespace {

TEST_F(ProgressionTest, LevelOneOffersNothingAndKeepsPlay) {
    Begin(1);
    EXPECT_FALSE(OfferShown());
    EXPECT_TRUE(PlayShown());
}

// From level 2 on two different bonuses are offered, and play waits behind the offer.
TEST_F(ProgressionTest, FromLevelTwoTheHomeScreenOffersTwoDifferentAllowedBonuses) {
    Begin(2);
    ASSERT_TRUE(OfferShown());
    EXPECT_FALSE(PlayShown());
    std::vector<std::string> keys = OfferedKeys();
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_NE(keys[0], keys[1]);
    EXPECT_TRUE(offer->bNoThanks->gameObject()->activeInHierarchy());
}

// A watched video grants the bonus for two levels; "no thanks" fades out and play comes back;
// the other offer stays open.
TEST_F(ProgressionTest, AWatchedVideoGrantsTheBonusAndBringsPlayBack) {
    Begin(2);
    ASSERT_EQ(offer->bonusBtn().size(), 2u);
    BonusButton* first = offer->bonusBtn()[0].Get();
    BonusButton* second = offer->bonusBtn()[1].Get();
    Tap(&*first->bActivate);
    ASSERT_TRUE(ads().IsShowing());
    StepSeconds(10.5f); // the configured 10 s video, to its end
    ASSERT_FALSE(ads().IsShowing());
    Bonus* got = first->data();
    EXPECT_EQ(got->persistence(), BMReward::REWARD_PERSISTENCE);
    EXPECT_TRUE(first->tActivate->activeSelf());
    EXPECT_FALSE(first->bActivate->interactable);
    EXPECT_EQ(first->bActivate->GetComponent<es::ui::Image>()->color, es::Color(0, 1, 0, 1));
    StepSeconds(0.3f); // the fade of "no thanks"
    EXPECT_FALSE(offer->bNoThanks->gameObject()->activeSelf());
    EXPECT_TRUE(PlayShown());
    EXPECT_TRUE(second->bActivate->interactable);
    EXPECT_EQ(second->data()->persistence(), 0);
}

TEST_F(ProgressionTest, AVideoClosedEarlyLeavesTheOfferUnchanged) {
    Begin(2);
    BonusButton* first = offer->bonusBtn()[0].Get();
    Tap(&*first->bActivate);
    ASSERT_TRUE(ads().IsShowing());
    StepSeconds(2);
    ASSERT_TRUE(ads().CloseAd());
    Step(2);
    EXPECT_EQ(first->data()->persistence(), 0);
    EXPECT_TRUE(first->bActivate->interactable);
    EXPECT_FALSE(PlayShown());
}

// Got before level 2: active in level 2 (won, 2 -> 1) and level 3 (lost, 1 -> 0), then offered
// again. A level left through the back button finishes nothing.
TEST_F(ProgressionTest, PersistenceCountsDownWithFinishedLevels) {
    Begin(2);
    module->UnlockBonus("Upgrade", 2);
    Bonus* upgrade = Find("Upgrade");
    ASSERT_NE(upgrade, nullptr);
    game()->state(States::Playing);
    EXPECT_TRUE(OvBehaviour::PLAYER->upgradePower);
    game()->state(States::Home); // the back button
    EXPECT_EQ(upgrade->persistence(), 2);
    Finish(States::Win);
    EXPECT_EQ(upgrade->persistence(), 1);
    game()->state(States::Playing);
    EXPECT_TRUE(OvBehaviour::PLAYER->upgradePower) << "still active in the second level";
    game()->state(States::Lose);
    EXPECT_EQ(upgrade->persistence(), 0);
    EXPECT_TRUE(OvBehaviour::PLAYER->upgradePower) << "in effect until the next level starts";
    Step();
    game()->state(States::Home);
    Step(2);
    std::vector<Bonus*> offerable = module->GetInactiveBonuses();
    EXPECT_NE(std::find(offerable.begin(), offerable.end(), upgrade), offerable.end())
        << "can be offered again";
    game()->state(States::Playing);
    EXPECT_FALSE(OvBehaviour::PLAYER->upgradePower);
    EXPECT_FALSE(store->HasKey("BONUSUpgrade")) << "a bonus got for a video is not saved";
}

// An excluded bonus is neither offered nor activated, but still counts down.
TEST_F(ProgressionTest, AnExcludedBonusIsNotActivatedButCountsDown) {
    Begin(11); // boulders alone: nothing on the steps for a hero with every element
    ASSERT_NE(game()->map()->GetComponent<ExcludeBonus>(), nullptr);
    for (auto& k : OfferedKeys())
        EXPECT_NE(k, "Elements") << "offered where it is excluded";
    module->UnlockBonus("Elements", 2);
    EXPECT_FALSE(module->IsBonusActive("Elements"));
    game()->state(States::Playing);
    EXPECT_EQ(character()->currentPower, PowerType::None);
    EXPECT_TRUE(game()->menuGame->ButtonPower->activeSelf());
    game()->state(States::Win);
    EXPECT_EQ(Find("Elements")->persistence(), 1);
}

TEST_F(ProgressionTest, WithNothingLeftToOfferTheMenuHidesAndPlayStays) {
    Begin(2);
    for (Bonus* b : module->GetInactiveBonuses())
        module->UnlockBonus(b->key, 2);
    game()->state(States::Playing);
    game()->state(States::Home); // left without finishing: both stay active
    Step(2);
    EXPECT_FALSE(OfferShown());
    EXPECT_TRUE(PlayShown());
}

// Only a bonus for good is saved; an unknown key changes nothing.
TEST_F(ProgressionTest, UnlockingForGoodIsSavedUnderTheBonusKey) {
    Begin(2);
    module->UnlockBonus("Tornado", BonusModule::FULLY_UNLOCK);
    EXPECT_EQ(store->GetInt("BONUSTornado", 0), -1);
    EXPECT_EQ(Find("Tornado")->persistence(), BonusModule::FULLY_UNLOCK);
    Finish(States::Win);
    EXPECT_EQ(Find("Tornado")->persistence(), BonusModule::FULLY_UNLOCK) << "never counts down";
    module->UnlockBonus("Nothing", 2);
    for (auto& b : module->bonuses)
        EXPECT_NE(b->key, "Nothing");
}

} // namespace
} // namespace progression_test
