// Which power source the player's character picks up around it.
#include "CharactersFixture.h"
#include "TestPowers.h"

#include "engine/render/Outline.h"

namespace chars_test {
namespace {

// The tests place sources around a hero at the origin who detects up to 5 units away, so a
// source's x or z is also its distance from him.
class PlayerCharacterTest : public CharactersTest {
protected:
    // The object stays inactive while it is put together, so the source wakes with its layer,
    // trigger, outline, element and ammo already in place.
    CountingSource* MakeSource(const std::string& name, PowerType type, es::Vec3 position) {
        es::GameObject* go = tw->Create(name, level);
        go->SetActive(false);
        // Detection goes by layer: the overlap query in the all-elements test below asks for this
        // same layer.
        go->layer = es::LayerMask::NameToLayer("Power");
        go->transform()->position(position);
        auto* trigger = go->AddComponent<es::SphereCollider>();
        trigger->isTrigger(true);
        go->AddComponent<es::Outline>();
        auto* source = go->AddComponent<CountingSource>();
        source->powerType = type;
        // Ammo without end keeps the source usable however often the hero fires during the steps.
        source->givenAmmos = PowerManager::INFINITE_AMMO;
        go->SetActive(true);
        return source;
    }
    // The element is set after MakeFigure has returned, so nothing that happens while the figure
    // is made can overwrite it.
    PlayerCharacter* MakeHero(PowerType element) {
        auto* hero = MakeFigure<PlayerCharacter>("Hero", {0, 0, 0}, [](PlayerCharacter& h) {
            h.powerDetectionRange = 5;
            h.gameObject()->tag = "Player";
        });
        hero->currentPower = element;
        player->character = hero;
        return hero;
    }
    // Copies the handles into plain pointers in selection order, so that a whole selection can be
    // compared with ==. The pointers are good only while the sources live.
    std::vector<APowerSource*> Selected(PlayerCharacter* hero) {
        std::vector<APowerSource*> out;
        for (auto& s : hero->powerManager()->SelectedPowerSources())
            out.push_back(s.Get());
        return out;
    }
};

// Each rejected source fails for one reason: Fire is nearer than Water (1 against 2) but has the
// wrong element, and FarWater has the right element but lies at 9, beyond the range of 5.
TEST_F(PlayerCharacterTest, OnlyTheSourceOfTheCurrentElementIsSelected) {
    SetPlaying();
    auto* fire = MakeSource("Fire", PowerType::Fire, {1, 0, 0});
    auto* water = MakeSource("Water", PowerType::Water, {2, 0, 0});
    MakeSource("FarWater", PowerType::Water, {9, 0, 0});
    auto* hero = MakeHero(PowerType::Water);
    tw->Step(3);
    EXPECT_EQ(Selected(hero), std::vector<APowerSource*>{water});
    EXPECT_EQ(fire->uses, 0);
    EXPECT_GT(water->uses, 0) << "the closest stored power fires on its own";

    // One step is enough to drop the water source, so the selection follows the current element
    // and does not keep earlier picks.
    hero->currentPower = PowerType::None;
    tw->Step();
    EXPECT_TRUE(Selected(hero).empty()) << "no element matches no source";
}

// Thunder at distance 1 is nearer than Rock at 1.5, yet neither is named as the expected one: the
// pick follows the order of the physics query, not distance.
TEST_F(PlayerCharacterTest, WithAllElementsTheFirstSourceFoundIsSelectedWhateverItsElement) {
    SetPlaying();
    MakeSource("Rock", PowerType::Rock, {1.5f, 0, 0});
    MakeSource("Thunder", PowerType::Thunder, {0, 0, 1});
    auto* hero = MakeHero(PowerType::All);
    tw->Step();

    // Repeats the search with the hero's position and range, so the test does not assume which
    // collider comes first. The sources' colliders are triggers, so the query has to include them.
    std::vector<es::Collider*> found = es::Physics::OverlapSphere(
        {0, 0, 0}, 5, es::LayerMask::GetMask({"Power"}), es::QueryTriggerInteraction::Collide);
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(Selected(hero), std::vector<APowerSource*>{found[0]->GetComponentInParent<APowerSource>()});
}

// The source matches the hero's element and is well within range, so the game state is the only
// thing that keeps it from being selected.
TEST_F(PlayerCharacterTest, NothingIsDetectedOutsidePlay) {
    MakeSource("Fire", PowerType::Fire, {1, 0, 0});
    auto* hero = MakeHero(PowerType::Fire);
    tw->Step(2);
    EXPECT_TRUE(Selected(hero).empty());
}

// The element goes Fire, All, All, None: the Water press is ignored while all are unlocked, and
// locking again clears the element instead of bringing Fire back.
TEST_F(PlayerCharacterTest, ThePowerButtonSetsTheElementAtOnceButNotWhileAllAreUnlocked) {
    auto* hero = MakeHero(PowerType::None);
    hero->LaunchAnimSwitch(PowerType::Fire);
    EXPECT_EQ(hero->currentPower, PowerType::Fire);
    hero->UnlockAllElement(true);
    hero->LaunchAnimSwitch(PowerType::Water);
    EXPECT_EQ(hero->currentPower, PowerType::All);
    hero->UnlockAllElement(false);
    EXPECT_EQ(hero->currentPower, PowerType::None);
}

// The two waits bracket the delay: at 0.9 s the level still runs, at 1.1 s it is lost.
TEST_F(PlayerCharacterTest, DyingLosesTheLevelAtOnceOrOneSecondAfterAShock) {
    SetPlaying();
    auto* hero = MakeHero(PowerType::None);
    hero->Electrocute();
    tw->StepSeconds(0.9f);
    EXPECT_EQ(game->state(), Game::States::Playing) << "still standing, stunned";
    tw->StepSeconds(0.2f);
    EXPECT_EQ(game->state(), Game::States::Lose);

    // Play has to be set again, or the last check would pass on the loss left by the first hero.
    // No step follows Die, so the loss must come within the call.
    game->state(Game::States::Playing);
    auto* second = MakeFigure<PlayerCharacter>("Second");
    second->Die(); // a kill zone
    EXPECT_EQ(game->state(), Game::States::Lose);
}

} // namespace
} // namespace chars_test
