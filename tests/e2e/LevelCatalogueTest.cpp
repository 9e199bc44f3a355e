// Every level template the catalogue can hand out, checked as the game will meet it: it loads, each
// step holds enemies to clear, each element button it offers is unlocked by the time its level is
// played, and its puzzles can be solved with what it offers.
#include "engine/content/Template.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/characters/ACharacterController.h"
#include "game/characters/Enemy.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerCharacter.h"
#include "game/frame/DataManager.h"
#include "game/frame/ResourcesManager.h"
#include "game/levels/ActivableElement.h"
#include "game/levels/ButtonActivable.h"
#include "game/levels/Map.h"
#include "game/levels/Step.h"
#include "game/levels/StepSystem.h"
#include "game/menus/MenuGame.h"
#include "game/powers/PowerManager.h"
#include "game/powers/PowerSourceClassic.h"
#include "game/powers/RockBoulder.h"
#include "game/progression/ExcludeBonus.h"
#include "tests/e2e/GameFixture.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

using namespace e2e;
using Orvel::PowerType;

namespace {

class LevelCatalogueTest : public GameFixture {
protected:
    // Makes level `level` (1-based) the saved one, builds it on the home screen `builds` times and
    // starts playing it.
    void PlayLevel(int level, int builds = 1) {
        while (Orvel::OvBehaviour::DATAMANAGER->GetLevel() < level)
            Orvel::OvBehaviour::DATAMANAGER->NextLevel();
        Orvel::OvBehaviour::RESOURCESMANAGER->mapLast({});
        for (int build = 0; build < builds; ++build) {
            if (game()->state() == Orvel::Game::States::Home) game()->state(Orvel::Game::States::Playing);
            game()->state(Orvel::Game::States::Home);
            Step(2);
        }
        game()->state(Orvel::Game::States::Playing);
    }
};

template <class T> std::vector<T*> Below(es::GameObject* root) {
    std::vector<T*> out;
    root->GetComponentsInChildren(out, true);
    return out;
}

TEST_F(LevelCatalogueTest, EveryLevelHasEnemiesOnEachStepAndOffersOnlyUnlockedElements) {
    Start();
    Orvel::ResourcesManager* catalogue = Orvel::OvBehaviour::RESOURCESMANAGER.Get();
    ASSERT_TRUE(catalogue);
    ASSERT_GE(catalogue->numberNewMaps, 30);
    // Levels past the last template are drawn from ignoreFirstMapRandom on: they must exist.
    ASSERT_GE(catalogue->ignoreFirstMapRandom, 0);
    ASSERT_LT(catalogue->ignoreFirstMapRandom, catalogue->numberNewMaps);

    std::map<PowerType, int> unlockedAt;
    for (const auto& button : game()->menuGame->allDataButPower)
        unlockedAt[button.powerType] = button.unlockLevelAB;

    for (int i = 0; i < catalogue->numberNewMaps; ++i) {
        const int level = i + 1;
        const std::string path = "NewMaps/Map" + std::to_string(i);
        SCOPED_TRACE(path);
        auto* map = es::Resources::LoadPrefab<Orvel::Map>(path);
        ASSERT_TRUE(map) << "the template does not load";
        es::GameObject* root = map->gameObject();

        auto systems = Below<Orvel::StepSystem>(root);
        ASSERT_EQ(systems.size(), 1u);
        auto steps = Below<Orvel::Step>(systems[0]->gameObject());
        ASSERT_FALSE(steps.empty());
        for (Orvel::Step* step : steps) {
            SCOPED_TRACE(step->name());
            ASSERT_GE(step->transform()->childCount(), 2) << "a step without enemies is cleared at once";
            for (int c = 1; c < step->transform()->childCount(); ++c) {
                EXPECT_TRUE(step->transform()->GetChild(c)->GetComponent<Orvel::Enemy>())
                    << "a step's content is its enemies: anything else keeps it from completing";
            }
        }

        bool offersRock = false;
        ASSERT_FALSE(map->PowerOnMap.empty());
        for (const Orvel::PowerMap& entry : map->PowerOnMap) {
            ASSERT_TRUE(unlockedAt.count(entry.powerType));
            EXPECT_GE(level, unlockedAt[entry.powerType])
                << Orvel::PowerTypeName(entry.powerType) << " is offered before it is unlocked";
            ASSERT_TRUE(entry.source);
            EXPECT_EQ(entry.source->powerType, entry.powerType);
            offersRock |= entry.powerType == PowerType::Rock;
        }

        auto boulders = Below<Orvel::RockBoulder>(root);
        for (Orvel::RockBoulder* b : boulders) {
            EXPECT_TRUE(b->transform()->IsChildOf(map->tPowerSources.Get()))
                << "the map switches its sources";
        }
        if (!boulders.empty()) {
            EXPECT_TRUE(offersRock) << "boulders nobody can lift";
        }
        // What the element buttons hand out waits out of the hero's reach: the rock source stays
        // active in the level, and within its reach the hero would take it instead of a boulder.
        const es::Vec3 landing = steps[0]->transform()->GetChild(0)->position();
        for (const Orvel::PowerMap& entry : map->PowerOnMap) {
            const es::Vec3 at = entry.source->transform()->position();
            EXPECT_GT(es::Distance(at, landing), 7.5f)
                << entry.source->name() << " within reach of the landing";
            for (Orvel::RockBoulder* b : boulders)
                EXPECT_GE(es::Distance(at, b->transform()->position()), 7.5f)
                    << entry.source->name() << " beside " << b->name();
        }
        for (Orvel::ButtonActivable* button : Below<Orvel::ButtonActivable>(root)) {
            EXPECT_TRUE(button->activable) << "a floor button that opens nothing";
            EXPECT_TRUE(offersRock && !boulders.empty()) << "a gate only a boulder opens";
        }
    }
}

// Every floor-button gate, played: the hero clears the steps before it, lands in front of the gate,
// takes rock and stands still. The boulder beside the landing point is lifted and hurled away from
// the hero, straight over the button, and the gate opens.
TEST_F(LevelCatalogueTest, EveryGateOpensToTheBoulderBesideItsLandingPoint) {
    Start();
    Orvel::ResourcesManager* catalogue = Orvel::OvBehaviour::RESOURCESMANAGER.Get();
    int gates = 0;
    for (int i = 0; i < catalogue->numberNewMaps; ++i) {
        auto* pf = es::Resources::LoadPrefab<Orvel::Map>("NewMaps/Map" + std::to_string(i));
        ASSERT_TRUE(pf);
        if (Below<Orvel::ButtonActivable>(pf->gameObject()).empty()) continue;
        SCOPED_TRACE("level " + std::to_string(i + 1));
        // Built twice: a level changed from outside a frame lives on through the next physics step,
        // where the last level's thrown boulder could still touch this one's button.
        PlayLevel(i + 1, 2);
        Step(2);
        Orvel::Map* map = game()->map().Get();
        auto buttons = Below<Orvel::ButtonActivable>(map->gameObject());
        ASSERT_EQ(buttons.size(), 1u);
        Orvel::ButtonActivable* button = buttons[0];
        // The gate's step is the one whose enemies stand beyond the gate.
        const float gateZ = button->activable->transform()->position().z;
        for (int guard = 0; guard < 10; ++guard) {
            Orvel::Step* step = map->stepSystem()->actualStep.Get();
            bool gated = false;
            for (int c = 1; c < step->transform()->childCount(); ++c)
                gated |= step->transform()->GetChild(c)->position().z > gateZ;
            if (gated) break;
            map->KillEnemies();
            StepSeconds(5); // the step's delay, the jump's wait and the jump
        }
        Orvel::PlayerCharacter* hero = Orvel::OvBehaviour::PLAYER->character.Get();
        ASSERT_TRUE(hero && !hero->IsDead());
        es::Transform* door = button->activable->transform()->Find("Door");
        ASSERT_TRUE(door);
        EXPECT_LT(door->localPosition().y, 2.0f) << "the gate stands open before its button is pressed";
        hero->currentPower = PowerType::Rock;
        hero->SwitchElement();
        StepSeconds(6); // lifted, shaken, held, thrown, rolling
        EXPECT_TRUE(button->activated()) << "the boulder did not reach the button";
        EXPECT_GT(door->localPosition().y, 3.5f) << "the gate did not open";
        ++gates;
    }
    EXPECT_GT(gates, 0);
}

// Every level that offers the every-element bonus, played with it: the element buttons are hidden,
// and powers are cleared on every jump, so each step lays a source of its own. The hero takes one as
// it lands (on a gate step, once it walks through the opened gate), with ammunition for the step,
// even with every boulder of the level gone.
TEST_F(LevelCatalogueTest, WithEveryElementEachStepArmsTheHeroWithASourceOfItsOwn) {
    Start();
    Orvel::ResourcesManager* catalogue = Orvel::OvBehaviour::RESOURCESMANAGER.Get();
    for (int i = 0; i < catalogue->numberNewMaps; ++i) {
        auto* pf = es::Resources::LoadPrefab<Orvel::Map>("NewMaps/Map" + std::to_string(i));
        ASSERT_TRUE(pf);
        SCOPED_TRACE("level " + std::to_string(i + 1));
        auto* exclude = pf->GetComponent<Orvel::ExcludeBonus>();
        if (exclude && exclude->Excludes("Elements")) {
            // Only a level of boulders alone has nothing of its own to lay on its steps.
            for (const Orvel::PowerMap& entry : pf->PowerOnMap)
                EXPECT_EQ(entry.powerType, PowerType::Rock)
                    << "a level that could serve the bonus excludes it";
            continue;
        }
        PlayLevel(i + 1);
        Orvel::PlayerCharacter* hero = Orvel::OvBehaviour::PLAYER->character.Get();
        hero->UnlockAllElement(true);
        hero->SwitchElement();
        Step(2);
        Orvel::Map* map = game()->map().Get();
        // Boulders lie on some steps, but a thrown one is gone: the steps must serve without them.
        for (Orvel::RockBoulder* b : Below<Orvel::RockBoulder>(map->gameObject()))
            b->gameObject()->SetActive(false);
        std::vector<PowerType> offered;
        for (const Orvel::PowerMap& entry : map->PowerOnMap)
            offered.push_back(entry.powerType);
        auto gates = Below<Orvel::ButtonActivable>(map->gameObject());
        const float gateZ = gates.empty() ? 1e9f : gates[0]->activable->transform()->position().z;
        const int steps = static_cast<int>(Below<Orvel::Step>(map->stepSystem()->gameObject()).size());
        for (int s = 0; s < steps; ++s) {
            Orvel::Step* step = map->stepSystem()->actualStep.Get();
            ASSERT_TRUE(step);
            SCOPED_TRACE(step->name());
            ASSERT_TRUE(hero && !hero->IsDead());
            ASSERT_EQ(hero->currentPower, PowerType::All) << "the bonus lost on the way";
            int hps = 0;
            bool gated = false;
            for (int c = 1; c < step->transform()->childCount(); ++c) {
                es::Transform* e = step->transform()->GetChild(c);
                hps += e->GetComponent<Orvel::Enemy>()->hps;
                gated |= e->position().z > gateZ;
            }
            if (gated) { // beyond the gate, where the hero walks once it is open
                es::Vec3 in = hero->transform()->position();
                hero->controller()->transform()->position({in.x, in.y, gateZ + 2.0f});
            }
            Step(2);
            Orvel::APowerSource* taken = nullptr;
            for (const auto& sp : hero->powerManager()->storedPowers())
                taken = sp->powerSource.Get();
            ASSERT_TRUE(taken) << "unarmed on the step";
            EXPECT_FALSE(taken->transform()->parent() == map->tPowerSources.Get())
                << taken->name() << " is an element button's source";
            EXPECT_NE(std::find(offered.begin(), offered.end(), taken->powerType), offered.end())
                << taken->name() << " of an element the level does not offer";
            if (dynamic_cast<Orvel::PowerSourceClassic*>(taken)) {
                EXPECT_GE(taken->givenAmmos, hps) << "too few shots for the step's enemies";
            }
            map->KillEnemies();
            StepSeconds(5); // the step's delay, the jump's wait and the jump
        }
    }
}

// Every level as the camera frames it when it is built and play starts: the hero whole on screen,
// no enemy nearer the camera standing over the hero, and the first step's enemies all in view.
TEST_F(LevelCatalogueTest, EveryLevelIsFramedOnTheHeroWithItsFirstStepInView) {
    Start();
    Orvel::ResourcesManager* catalogue = Orvel::OvBehaviour::RESOURCESMANAGER.Get();
    for (int i = 0; i < catalogue->numberNewMaps; ++i) {
        SCOPED_TRACE("level " + std::to_string(i + 1));
        PlayLevel(i + 1);
        Step(2);
        es::Camera* camera = es::Camera::main();
        ASSERT_TRUE(camera);
        const float w = float(camera->pixelWidth()), h = float(camera->pixelHeight());
        auto onScreen = [&](es::Vec3 p) { return p.z > 0 && p.x >= 0 && p.x <= w && p.y >= 0 && p.y <= h; };
        es::Vec3 hero = Orvel::OvBehaviour::PLAYER->character->transform()->position();
        es::Vec3 feet = camera->WorldToScreenPoint(hero),
                 head = camera->WorldToScreenPoint(hero + es::Vec3(0, 2, 0));
        EXPECT_TRUE(onScreen(feet) && onScreen(head)) << "the hero is cut off";
        Orvel::Step* first = game()->map()->stepSystem()->actualStep.Get();
        for (Orvel::Enemy* e : game()->map()->GetEnemies()) {
            es::Vec3 at = camera->WorldToScreenPoint(e->transform()->position() + es::Vec3(0, 1, 0));
            bool over = std::fabs(at.x - feet.x) < w * 0.08f && at.y > feet.y && at.y < head.y;
            EXPECT_FALSE(at.z < feet.z && over) << e->name() << " stands between the camera and the hero";
            if (e->transform()->IsChildOf(first->transform())) {
                EXPECT_TRUE(onScreen(at)) << e->name() << " of the first step is out of view";
            }
        }
    }
}

} // namespace
