#include "tests/game/finale/FinaleFixture.h"

#include "engine/camrig/VirtualCamera.h"
#include "engine/tween/DOTween.h"

#include <cmath>

using namespace finale_test;

namespace {

TEST_F(FinaleTest, WithTheSwitchOffTheFinaleHidesAndTheLastStepWinsTheLevel) {
    Begin(false);
    EXPECT_FALSE(end->gameObject()->activeSelf());
    PlayAndClear();
    tw->StepSeconds(0.6f);
    EXPECT_EQ(game->state(), Game::States::Win);
    EXPECT_FALSE(end->Hopping());
    test::ExpectNoFailedCalls();
}

TEST_F(FinaleTest, WithTheSwitchOnALevelWithoutAnEndManagerIsWonWithItsLastStep) {
    Begin(true, false);
    ASSERT_EQ(end, nullptr);
    PlayAndClear();
    tw->StepSeconds(0.6f);
    EXPECT_EQ(game->state(), Game::States::Win);
    test::ExpectNoFailedCalls();
}

TEST_F(FinaleTest, TheHeroLeapsOntoThePlatformThenTheFinaleTakesItOver) {
    Begin(true);
    ASSERT_TRUE(end->gameObject()->activeInHierarchy());
    EXPECT_FALSE(end->endVCam->enabled()) << "the hopping view waits for the finale";
    hero->powerManager()->storedPowers().clear();
    PlayAndClear();
    tw->StepSeconds(0.6f); // the steps have ended: the finale has begun
    EXPECT_EQ(game->state(), Game::States::Playing);
    EXPECT_FALSE(hero->enablePowerInteraction());
    tw->StepSeconds(1.9f); // 2 s after the end of the steps the leap has not begun
    es::Vec3 platform = end->transform()->GetChild(0)->position();
    EXPECT_LT(hero->transform()->position().z, 1.0f);
    tw->StepSeconds(0.55f); // the 0.5 s leap has landed
    EXPECT_NEAR(es::Distance(hero->transform()->position(), platform), 0.0f, 0.01f);
    EXPECT_FALSE(end->Hopping()) << "the take-over comes 0.1 s after the landing";
    tw->StepSeconds(0.15f);
    ASSERT_TRUE(end->Hopping());
    EXPECT_EQ(end->_character.Get(), hero->gameObject());
    EXPECT_FALSE(hero->controller()->enabled());
    EXPECT_FALSE(hero->powerManager()) << "power manager, ragdoll and aggro system are gone";
    EXPECT_FALSE(hero->ragdoll);
    EXPECT_FALSE(hero->aggroSystem());
    EXPECT_NEAR(hero->transform()->eulerAngles().y, 30, 0.01f) << "faces the platform's way";
    EXPECT_TRUE(end->endVCam->enabled());
    EXPECT_EQ(end->endVCam->follow.Get(), hero->transform());
    // One finale button per entry of the element table, and a marker of fire, water or rock over each
    // spot, raised 1 unit, showing that element's icon.
    const auto& table = game->menuGame->allDataButPower;
    ASSERT_EQ(Buttons().size(), table.size());
    for (int i = 0; i < 3; ++i) {
        auto* marker = Spot(i)->GetComponentInChildren<PowerUiSpot>(true);
        ASSERT_NE(marker, nullptr);
        EXPECT_NE(marker->type, PowerType::Thunder);
        EXPECT_NE(marker->type, PowerType::None);
        if (i > 0) { // the first spot has begun to shrink, and its marker with it
            EXPECT_NEAR(marker->transform()->position().y - Spot(i)->position().y, 1.0f, 1e-4f);
        }
        for (const auto& entry : table) {
            if (entry.powerType == marker->type) {
                EXPECT_EQ(marker->_imagePower->sprite, entry.Image);
            }
        }
    }
    // The first spot's timer runs (9 s for the whole row, three spots: 9 s for the first), the others wait.
    EXPECT_TRUE(es::DOTween::IsTweening(Spot(0)));
    EXPECT_FALSE(es::DOTween::IsTweening(Spot(1)));
    tw->StepSeconds(4.5f);
    EXPECT_LT(Spot(0)->localScale().x, 1.0f);
    EXPECT_GT(Spot(0)->localScale().x, 0.0f);
    tw->StepSeconds(4.6f);
    EXPECT_NEAR(Spot(0)->localScale().x, 0.0f, 1e-4f);
    EXPECT_TRUE(end->Hopping()) << "a spot shrunk to nothing changes nothing";
    test::ExpectNoFailedCalls();
}

TEST_F(FinaleTest, EachShownElementHopsOnceLandedAndTheLastHopStartsTheThrow) {
    Begin(true);
    PlayToSpots();
    for (int k = 0; k < 3; ++k) {
        const int effects = Effects();
        const es::Vec3 target = Spot(k)->position();
        Press(end->SpotElement(k));
        EXPECT_EQ(end->currentIndexSpot, k + 1);
        EXPECT_FALSE(Spot(k)->gameObject()->activeSelf()) << "the reached spot vanishes at once";
        tw->StepSeconds(0.2f);
        EXPECT_EQ(Effects(), effects) << "no effect before the 0.3 s hop lands";
        tw->StepSeconds(0.15f);
        EXPECT_EQ(Effects(), effects + 1) << "the element's effect on landing";
        if (k < 2) { // (from the last spot the hero has already set off for the throwing spot)
            EXPECT_NEAR(es::Distance(hero->transform()->position(), target), 0.0f, 0.01f);
            // The next spot's timer: 9 s / 3 * (3 - reached).
            EXPECT_TRUE(es::DOTween::IsTweening(Spot(k + 1)));
            tw->StepSeconds(0.3f);
        }
    }
    EXPECT_TRUE(end->Throwing()) << "the last landing starts the throw by itself";
    EXPECT_FALSE(end->Hopping());
    EXPECT_EQ(end->currentIndexSpot, 3);
    tw->Step();
    EXPECT_TRUE(Buttons().empty());
    EXPECT_EQ(end->spots->transform()->childCount(), 0);
    EXPECT_FALSE(end->endVCam->enabled());
    EXPECT_TRUE(end->endVCam2->enabled());
    test::ExpectNoFailedCalls();
}

TEST_F(FinaleTest, AWrongOrThunderPressEndsTheHoppingAtOnce) {
    struct Case {
        const char* name;
        int correctFirst;
        bool thunder;
    } cases[] = {{"wrong first", 0, false}, {"thunder first", 0, true}, {"wrong after one", 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tw.reset();
        Begin(true);
        PlayToSpots();
        for (int k = 0; k < c.correctFirst; ++k) {
            Press(end->SpotElement(k));
            tw->StepSeconds(0.4f);
        }
        Press(c.thunder ? PowerType::Thunder : WrongFor(c.correctFirst));
        EXPECT_TRUE(end->Throwing());
        EXPECT_EQ(end->currentIndexSpot, c.correctFirst);
        tw->Step();
        EXPECT_TRUE(Buttons().empty());
        // Any later press changes nothing.
        end->TryNext(end->SpotElement(c.correctFirst));
        EXPECT_EQ(end->currentIndexSpot, c.correctFirst);
    }
    test::ExpectNoFailedCalls();
}

TEST_F(FinaleTest, APressInTheAirCutsTheHopShort) {
    Begin(true);
    PlayToSpots();
    const int effects = Effects();
    Press(end->SpotElement(0));
    tw->StepSeconds(0.1f);
    Press(end->SpotElement(1)); // before the first hop lands
    EXPECT_EQ(end->currentIndexSpot, 2);
    EXPECT_NEAR(hero->transform()->eulerAngles().y, 0, 0.01f) << "snapped to the first spot's heading";
    tw->StepSeconds(0.35f);
    EXPECT_EQ(Effects(), effects + 1) << "only the second hop landed";
    EXPECT_NEAR(es::Distance(hero->transform()->position(), Spot(1)->position()), 0.0f, 0.01f);
    // The last spot's timer was started by the second landing: 9 s / 3 * (3 - 2) = 3 s.
    ASSERT_TRUE(es::DOTween::IsTweening(Spot(2)));
    tw->StepSeconds(3.05f);
    EXPECT_NEAR(Spot(2)->localScale().x, 0.0f, 1e-4f);
    test::ExpectNoFailedCalls();
}

TEST_F(FinaleTest, APressDuringTheLastHopThrowsOnceAtOnce) {
    Begin(true);
    PlayToSpots();
    for (int k = 0; k < 2; ++k) {
        Press(end->SpotElement(k));
        tw->StepSeconds(0.4f);
    }
    const int effects = Effects();
    Press(end->SpotElement(2));
    tw->StepSeconds(0.1f);
    Press(PowerType::Fire); // all spots are counted: the throw begins now
    EXPECT_TRUE(end->Throwing());
    EXPECT_EQ(end->currentIndexSpot, 3);
    tw->StepSeconds(0.5f);
    EXPECT_EQ(Effects(), effects) << "the cut hop's landing starts nothing";
    tw->StepSeconds(0.6f); // the 1 s jump to the throwing spot has landed: one projectile
    EXPECT_NEAR(es::Distance(hero->transform()->position(), end->endSpot->position()), 0.0f, 0.01f);
    ASSERT_TRUE(end->currentProj);
    std::vector<EndProjectile*> projectiles;
    game->trash->GetComponentsInChildren(projectiles, true);
    EXPECT_EQ(projectiles.size(), 1u);
    test::ExpectNoFailedCalls();
}

// The throw: 1 s jump to the throwing spot, the projectile 0.5 above the hero, launched 1 s later
// along +z at 42 units a second into the walls 8, 12 and 16 units ahead.
TEST_F(FinaleTest, TheProjectileBreaksOneWallPerSpotReachedAndWins) {
    for (int reached : {0, 1, 2, 3}) {
        SCOPED_TRACE("spots reached: " + std::to_string(reached));
        tw.reset();
        Begin(true);
        PlayToSpots();
        for (int k = 0; k < reached; ++k) {
            Press(end->SpotElement(k));
            tw->StepSeconds(0.4f);
        }
        if (reached < 3) Press(WrongFor(reached));
        ASSERT_TRUE(end->Throwing());
        tw->StepSeconds(1.05f);
        ASSERT_TRUE(end->currentProj);
        es::Vec3 thrownAt = end->currentProj->transform()->position();
        EXPECT_NEAR(thrownAt.y - hero->transform()->position().y, 0.5f, 0.01f);
        EXPECT_TRUE(end->endVCam2->enabled());
        tw->StepSeconds(0.9f);
        EXPECT_EQ(game->state(), Game::States::Playing) << "not thrown yet";
        tw->StepSeconds(0.15f);
        EXPECT_TRUE(end->endVCam3->enabled());
        EXPECT_EQ(end->endVCam3->follow.Get(), end->currentProj->transform());
        EXPECT_FALSE(end->endVCam2->enabled());
        tw->StepSeconds(1.0f);
        EXPECT_EQ(game->state(), Game::States::Win);
        EXPECT_EQ(BrokenWalls(), reached);
        EXPECT_EQ(end->currentIndexSpot, 0);
        for (int id = 1; id <= 3; ++id) {
            bool broken = id <= reached;
            EXPECT_EQ(Wall(id)->GetComponent<es::BoxCollider>()->enabled(), !broken) << "wall " << id;
        }
        tw->Step();
        EXPECT_FALSE(end->currentProj) << "the winning projectile is gone";
    }
    test::ExpectNoFailedCalls();
}

} // namespace
