#include "engine/tween/DOTween.h"
#include "tests/game/menus/MenusFixture.h"

namespace menus_test {
namespace {

using States = Game::States;

class MenuGameTest : public MenusTest {};

// With unlock levels 1, 2, 4, 6 a button is locked while the level is below its unlock level.
TEST_F(MenuGameTest, ButtonsAreLockedBelowTheirUnlockLevel) {
    struct Case {
        int level;
        std::vector<bool> locked;
    };
    for (const Case& c : {Case{1, {false, true, true, true}}, Case{4, {false, false, false, true}},
                          Case{6, {false, false, false, false}}}) {
        Begin(c.level);
        game->state(States::Playing);
        std::vector<BtPower*> buttons = Buttons();
        ASSERT_EQ(buttons.size(), 4u);
        std::vector<bool> locked;
        for (BtPower* b : buttons)
            locked.push_back(b->locker->activeSelf());
        // Rock has no entry on this level, so its button keeps the template's (locked) look.
        std::vector<bool> expected = c.locked;
        expected[2] = true;
        EXPECT_EQ(locked, expected) << "level " << c.level;
        EXPECT_EQ(buttons[0]->iElement->sprite, menuGame->allDataButPower[0].Image);
        tw.reset();
        OvBehaviour::ResetSlots();
    }
}

TEST_F(MenuGameTest, AnElementTheLevelDoesNotOfferLeavesItsButtonInert) {
    Begin(6);
    game->state(States::Playing);
    BtPower* rock = Buttons()[2];
    EXPECT_EQ(rock->iElement->sprite, nullptr) << "the template's icon";
    Click(&*rock->btPowerType);
    EXPECT_EQ(character->currentPower, PowerType::None) << "no click action";
    Click(&*Buttons()[3]->btPowerType);
    EXPECT_EQ(character->currentPower, PowerType::Thunder);
}

TEST_F(MenuGameTest, TheLevelsSourceIsHandedOverSixTenthsOfASecondAfterTheClick) {
    Begin(2);
    game->state(States::Playing);
    Click(&*Buttons()[0]->btPowerType);
    EXPECT_EQ(character->currentPower, PowerType::Fire) << "the element is taken at once";
    tw->StepSeconds(0.5f);
    EXPECT_EQ(powers()->GetStoredPower(fireSource()), nullptr);
    tw->StepSeconds(0.15f);
    ASSERT_NE(powers()->GetStoredPower(fireSource()), nullptr);
}

TEST_F(MenuGameTest, NoHandOverOnceTheButtonsAreGone) {
    Begin(2);
    game->state(States::Playing);
    Click(&*Buttons()[0]->btPowerType);
    tw->StepSeconds(0.3f);
    menuGame->Hide();
    tw->StepSeconds(1);
    EXPECT_EQ(powers()->GetStoredPower(fireSource()), nullptr);
    EXPECT_EQ(ContainerChildren(), 0);
}

TEST_F(MenuGameTest, HidingAndShowingNeverLeavesMoreThanFourButtons) {
    Begin(2);
    menuGame->Display();
    tw->Step();
    EXPECT_EQ(ContainerChildren(), 4);
    menuGame->Hide();
    menuGame->Hide();
    tw->Step();
    EXPECT_EQ(ContainerChildren(), 0);
    menuGame->Display();
    tw->Step();
    menuGame->Hide();
    menuGame->Display(); // in the same frame: the old buttons go at its end
    tw->Step();
    EXPECT_EQ(ContainerChildren(), 4);
    EXPECT_EQ(Buttons().size(), 4u);
}

TEST_F(MenuGameTest, TheTutorialMovesToTheFirstButtonThenToTheScreenAndOutlivesTheButtons) {
    Begin(1);
    es::GameObject* tutorial = &*player->tutorial;
    game->state(States::Playing); // the player shows the tutorial at level 1
    ASSERT_TRUE(tutorial->activeSelf());
    EXPECT_EQ(tutorial->Parent(), Buttons()[0]->gameObject());

    for (int i = 0; i < 2; ++i) {
        tutorial->SetActive(false);
        Click(&*Buttons()[0]->btPowerType);
        EXPECT_EQ(tutorial->Parent(), menuGame->gameObject());
        EXPECT_EQ(tutorial->transform()->localPosition(), es::Vec3(0));
        EXPECT_TRUE(tutorial->activeSelf());
        EXPECT_TRUE(tutorial->GetComponentInChildren<es::ui::Image>()->enabled());
    }

    // Lost without ever leaving it on the button: hiding brings it back and it survives.
    tutorial->transform()->SetParent(Buttons()[0]->transform(), false);
    game->state(States::Lose);
    tw->Step();
    ASSERT_NE(player->tutorial.Get(), nullptr);
    EXPECT_EQ(tutorial->Parent(), menuGame->gameObject());
    EXPECT_TRUE(tutorial->activeSelf()) << "keeps its active flag";
}

TEST_F(MenuGameTest, ShowAmmoClampsAndStartsNoTweenAtTheCurrentValue) {
    Begin(2);
    menuGame->Display();
    BtPower* b = Buttons()[0];
    es::ui::Image* gauge = &*b->iAmmos;
    gauge->fillAmount(0.2f);
    b->ShowAmmo(1.4f);
    EXPECT_TRUE(es::DOTween::IsTweening(gauge));
    tw->StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(gauge->fillAmount(), 1.0f);
    b->ShowAmmo(1.0f);
    EXPECT_FALSE(es::DOTween::IsTweening(gauge));
    b->ShowAmmo(-3);
    tw->StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(gauge->fillAmount(), 0.0f);
}

TEST_F(MenuGameTest, FinaleButtonsOnePerEntryCallTheirElement) {
    Begin(2);
    menuGame->Display();
    menuGame->DestroyButton();
    std::vector<PowerType> picked;
    menuGame->InitButtonEnd([&](PowerType t) { picked.push_back(t); });
    tw->Step();
    ASSERT_EQ(ContainerChildren(), 4);
    Click(menuGame->ButtonPower->Child(3)->GetComponent<es::ui::Button>());
    Click(menuGame->ButtonPower->Child(0)->GetComponent<es::ui::Button>());
    EXPECT_EQ(picked, (std::vector<PowerType>{PowerType::Thunder, PowerType::Fire}));
}

} // namespace
} // namespace menus_test
