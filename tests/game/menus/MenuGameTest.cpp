/*
 * Tests the screen shown during a level: element buttons, ammunition gauges, the tutorial overlay,
 * hearts, the hit flash and the pause panel. Begin sets up a level, and entering play or calling
 * Display brings up the buttons. A click selects the character's element at once and hands over
 * its power source later, which the button then reflects. Removed buttons go at the end of the
 * frame, so the tests step the world before they count what is left.
 */
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/DOTween.h"
#include "engine/ui/Text.h"
#include "game/menus/HealthBar.h"
#include "game/menus/MenuPause.h"
#include "game/services/OvManager.h"
#include "game/services/SettingManager.h"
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
    // Fire from level 1, water from 6, thunder from 8 (rock comes later).
    for (const Case& c : {Case{1, {false, true, true, true}}, Case{6, {false, false, true, true}},
                          Case{8, {false, false, true, false}}}) {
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
        // Each case needs a fresh world. The shared slots are reset after the old world is gone,
        // so that the next Begin does not meet references to it.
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
    // The same kind of click does select an element here, so the None above comes from the rock
    // button and not from the way it is clicked.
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
    // The checks fall on both sides of the delay: nothing is stored at 0.5 s, and the source is
    // there at 0.65 s.
    tw->StepSeconds(0.15f);
    ASSERT_NE(powers()->GetStoredPower(fireSource()), nullptr);
}

TEST_F(MenuGameTest, NoHandOverOnceTheButtonsAreGone) {
    Begin(2);
    game->state(States::Playing);
    Click(&*Buttons()[0]->btPowerType);
    tw->StepSeconds(0.3f);
    // Hides the screen halfway through the 0.6 s delay. The wait then runs to 1.3 s, so a
    // hand-over that outlived its button would show up.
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
    // A repeated Hide has to be harmless, even though the buttons from the first one have not been
    // destroyed yet.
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

TEST_F(MenuGameTest, TheTutorialPointsAtTheFirstButtonUntilItIsTappedOnce) {
    Begin(1);
    es::GameObject* tutorial = &*player->tutorial;
    game->state(States::Playing); // the player shows the tutorial at level 1
    ASSERT_TRUE(tutorial->activeSelf());
    EXPECT_EQ(tutorial->Parent(), Buttons()[0]->gameObject());

    // Lost before the tap: the overlay comes back under the screen, hidden, and survives the buttons.
    game->state(States::Lose);
    // Lets the buttons be destroyed, so that the overlay is checked after its former parent is
    // gone. Had it stayed on the button, it would have gone too.
    tw->Step();
    ASSERT_NE(player->tutorial.Get(), nullptr);
    EXPECT_EQ(tutorial->Parent(), menuGame->gameObject());
    EXPECT_FALSE(tutorial->activeSelf());

    game->state(States::Playing); // retry (this scene cannot rebuild the level at home)
    ASSERT_TRUE(tutorial->activeSelf()) << "not tapped yet: shown again";
    Click(&*Buttons()[0]->btPowerType);
    EXPECT_TRUE(player->tutorialDone());
    EXPECT_FALSE(tutorial->activeSelf()) << "hidden on the tap";
    tw->StepSeconds(2);
    EXPECT_FALSE(tutorial->activeSelf()) << "and stays hidden for the level";

    game->state(States::Lose);
    game->state(States::Playing);
    EXPECT_FALSE(tutorial->activeSelf()) << "shown once: never after the first tap";
}

TEST_F(MenuGameTest, ShowAmmoClampsAndStartsNoTweenAtTheCurrentValue) {
    Begin(2);
    menuGame->Display();
    BtPower* b = Buttons()[0];
    es::ui::Image* gauge = &*b->iAmmos;
    gauge->fillAmount(0.2f);
    // 1.4 is clamped to 1, which differs from the 0.2 shown, so a tween starts. The next call asks
    // for the 1 already shown and starts none, and -3 is clamped to 0. Each change is finished
    // within 0.3 s.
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
    // Clears the ordinary element buttons first. They are only gone after the step below, and
    // without it they could still be counted with the finale's four.
    menuGame->DestroyButton();
    std::vector<PowerType> picked;
    menuGame->InitButtonEnd([&](PowerType t) { picked.push_back(t); });
    tw->Step();
    ASSERT_EQ(ContainerChildren(), 4);
    // Clicked last before first, so the recorded order shows that each button passes its own
    // element and not one shared by all.
    Click(menuGame->ButtonPower->Child(3)->GetComponent<es::ui::Button>());
    Click(menuGame->ButtonPower->Child(0)->GetComponent<es::ui::Button>());
    EXPECT_EQ(picked, (std::vector<PowerType>{PowerType::Thunder, PowerType::Fire}));
}

} // namespace
} // namespace menus_test

namespace menus_test {
namespace {

class InGameFeedbackTest : public MenusTest {
protected:
    HealthBar* hearts() const { return menuGame->GetComponentInChildren<HealthBar>(true); }
};

TEST_F(InGameFeedbackTest, HeartsFollowTheHerosHitPoints) {
    Begin(1);
    character->hps = 3;
    game->state(Game::States::Playing);
    tw->Step();
    ASSERT_NE(hearts(), nullptr);
    EXPECT_EQ(hearts()->Hearts(), 3);
    EXPECT_EQ(hearts()->FullHearts(), 3);
    character->Damage();
    tw->Step();
    EXPECT_EQ(hearts()->FullHearts(), 2) << "updated on the hit";
    EXPECT_EQ(hearts()->Hearts(), 3) << "a spent heart stays, dimmed";
    // Outlasts the invulnerability from the first hit. The next hit therefore counts and the one
    // straight after it does not, which takes the full hearts from 2 to 1 and not to 0.
    tw->StepSeconds(0.6f);
    character->Damage();
    character->Damage(); // within the invulnerability: not counted
    tw->Step();
    EXPECT_EQ(hearts()->FullHearts(), 1);

    // The next level's character starts with its own hit points.
    es::Destroy(character->gameObject());
    MakeCharacter();
    // The bar has to pick up the replacement by itself, as the screen is not displayed again; both
    // counts then restart from 5.
    character->hps = 5;
    tw->Step();
    EXPECT_EQ(hearts()->Hearts(), 5);
    EXPECT_EQ(hearts()->FullHearts(), 5);
}

TEST_F(InGameFeedbackTest, AHitFlashesTheHerosBodyInEveryElement) {
    Begin(1);
    es::GameObject* limb = tw->Create("Limb", character->transform());
    auto* mesh = limb->AddComponent<es::MeshRenderer>();
    mesh->primitive = "Box";
    character->hps = 5;
    game->state(Game::States::Playing);
    for (es::Color body : {PlayerCharacter::ElementColor(PowerType::Fire), es::Color::White()}) {
        character->ChangeColor(body);
        character->Damage();
        // The flash is brief and its brightest frame is not fixed, so the highest channel sum over
        // 30 frames is kept.
        float peak = 0;
        for (int i = 0; i < 30; ++i) {
            tw->Step();
            es::Color c = mesh->material()->GetColor("_AlbedoColor");
            peak = std::max(peak, c.r + c.g + c.b);
        }
        // White already sums to 3, so its flash must pass 4, which takes at least one channel
        // above 1. A flash to plain white would be invisible on a white body.
        EXPECT_GT(peak, body.r + body.g + body.b + 1.0f) << "far brighter than the body, even a red one";
        EXPECT_EQ(mesh->material()->GetColor("_AlbedoColor"), body) << "and back";
        // Lets the invulnerability from this hit run out; otherwise the next pass's Damage would
        // be ignored and nothing would flash.
        tw->StepSeconds(0.5f);
    }
}

TEST_F(InGameFeedbackTest, ThePausePanelFreezesTheLevelUntilResumeOrTheLevelsEnd) {
    Begin(1);
    game->state(Game::States::Playing);
    MenuPause* pause = menuGame->menuPause.Get();
    ASSERT_NE(pause, nullptr);
    EXPECT_FALSE(pause->gameObject()->activeSelf());
    // The panel stops game time, yet its own buttons still have to answer, as the sound and resume
    // clicks below require.
    Click(&*menuGame->bPause);
    EXPECT_TRUE(pause->IsOpen());
    EXPECT_EQ(es::Time::timeScale, 0.0f);
    Click(&*pause->bSound);
    EXPECT_FALSE(OvBehaviour::OVMANAGER->settingManager->GetSound());
    EXPECT_EQ(pause->tSound->text, "SOUND: OFF");
    Click(&*pause->bSound);
    Click(&*pause->bResume);
    EXPECT_FALSE(pause->IsOpen());
    EXPECT_EQ(es::Time::timeScale, 1.0f);

    menuGame->PauseGame();
    ASSERT_TRUE(pause->IsOpen());
    // The time scale is global, so leaving by this button has to restore it as resuming does; a 0
    // left behind would freeze the home screen.
    Click(&*pause->bHome); // no ad on level 1
    EXPECT_EQ(game->state(), Game::States::Home);
    EXPECT_EQ(es::Time::timeScale, 1.0f) << "home runs again";
    menuGame->PauseGame();
    EXPECT_FALSE(pause->IsOpen()) << "nothing to pause outside a level";
}

} // namespace
} // namespace menus_test

namespace menus_test {
namespace {

TEST_F(InGameFeedbackTest, TheElementButtonShowsTheAmmunitionLeftAndAsksToBeTappedAgain) {
    Begin(2);
    game->state(Game::States::Playing);
    character->enablePowerInteraction(false); // holds its fire: the test spends the ammunition
    BtPower* fire = Buttons()[0];
    es::ui::Image* gauge = &*fire->iAmmos;
    EXPECT_EQ(gauge->fillAmount(), 0.0f) << "empty before the element is armed";
    EXPECT_FALSE(fire->AsksForTap());
    Click(&*fire->btPowerType);
    // Covers the 0.6 s before the source is handed over and the filling of the gauge after it.
    tw->StepSeconds(1.0f);
    ASSERT_TRUE(fire->Armed());
    EXPECT_FLOAT_EQ(gauge->fillAmount(), 1.0f);
    // The ammunition is changed behind the button's back, so the gauge has to follow the stored
    // power by itself: 2 of 5 is 0.4.
    powers()->GetStoredPower(fireSource())->ammos = 2; // three of five shots fired
    tw->StepSeconds(0.5f);
    EXPECT_NEAR(gauge->fillAmount(), 0.4f, 1e-4f);
    EXPECT_FALSE(fire->AsksForTap());

    // An empty gauge is not enough to ask for a tap: it was empty before the first click too, and
    // the button did not ask. Losing a power it had been armed with is what makes the difference.
    powers()->ClearPowers(); // a jump to the next step
    tw->StepSeconds(0.5f);
    EXPECT_FALSE(fire->Armed());
    EXPECT_EQ(gauge->fillAmount(), 0.0f);
    EXPECT_TRUE(fire->AsksForTap());
    EXPECT_NE(fire->tapAgain->transform()->localScale(), es::Vec3(1)) << "it pulses";
    EXPECT_FALSE(Buttons()[1]->AsksForTap()) << "only the button that was armed";

    // Tapping again goes through the same delayed hand-over, and once the button is armed the
    // request disappears.
    Click(&*fire->btPowerType);
    tw->StepSeconds(1.0f);
    EXPECT_TRUE(fire->Armed());
    EXPECT_FALSE(fire->AsksForTap());
}

} // namespace
} // namespace menus_test
