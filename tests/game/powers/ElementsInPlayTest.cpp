// The element projectiles in play, with the real figures and the shipped content: the fire breath,
// the water jet, the curved flight, the lightning ball, strike and force field, and the whirlwind.
#include "PowersFixture.h"

#include "engine/audio/AudioEngine.h"
#include "engine/content/Resources.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/characters/AggroSystem.h"
#include "game/characters/Enemy.h"
#include "game/frame/DataManager.h"
#include "game/levels/Map.h"
#include "game/powers/CurvedProjectile.h"
#include "game/powers/ElectricForceField.h"
#include "game/powers/FireBreath.h"
#include "game/powers/LightingBall.h"
#include "game/powers/LightingStrike.h"
#include "game/powers/PowerLighSwitch.h"
#include "game/powers/PowerSourceSwitch.h"
#include "game/powers/Tornado.h"
#include "game/powers/UpgradedProjectile.h"
#include "game/powers/WaterJet.h"
#include "tests/game/common/FrameScene.h"

using namespace Orvel;

namespace {

// The ground box is one unit thick and centred at y -0.5, so its top lies at y 0, the height at
// which the tests place characters. It reaches 30 units each way from the origin, which bounds how
// far a hero can be moved before running off the edge.
const std::string PLAY_SCENE = test::FrameSceneJson(
    R"({"name": "Ground", "layer": "Decors", "position": [0, -0.5, 0],
        "components": [{"type": "BoxCollider", "size": [60, 1, 60]}]})");

// Each test gets its own world with a game, a player and a level, and adds the characters and
// powers it needs through the helpers. Time passes only when a test steps the world, so the order
// of spawning, moving and stepping within a test is part of what it checks.
class ElementsInPlayTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order: the world goes first, then the audio engine, then
    // this state. Keep it ahead of the world, so that objects being torn down still find it. The
    // raw pointers further down point into the world and own nothing.
    Orvel::test::GameTestState state;
    es::AudioEngine audio{{.headless = true}};
    es::TestWorld tw;
    Game* game = nullptr;
    Player* player = nullptr;
    es::Transform* level = nullptr;

    void SetUp() override {
        // Static slots in OvBehaviour outlive a world, so they are cleared here and again in
        // TearDown. The types must be registered before the scene is loaded, because its JSON
        // names components by type.
        OvBehaviour::ResetSlots();
        RegisterGameTypes();
        tw.LoadSceneJson(PLAY_SCENE);
        game = tw.world.FindObjectOfType<Game>(true);
        player = tw.world.FindObjectOfType<Player>(true);
        level = tw.world.Find("Level")->transform();
        ASSERT_TRUE(game && player && level);
        game->map(level->GetComponent<Map>());
    }
    // Runs before the members are destroyed, so failed calls are checked and the slots cleared
    // while the world still exists.
    void TearDown() override {
        Orvel::test::ExpectNoFailedCalls();
        OvBehaviour::ResetSlots();
    }

    // `at` is a world position even when a parent is given: a ball for a hero at x -20 is spawned
    // at x -20 as well. Without a parent the copy goes under the level. A prefab that does not
    // load records a failure and gives null, without ending the test.
    template <class T> T* Spawn(const char* path, es::Vec3 at, es::Transform* parent = nullptr) {
        T* pf = es::Resources::LoadPrefab<T>(path);
        EXPECT_NE(pf, nullptr) << path;
        return pf ? es::Instantiate(pf, at, es::Q::identity, parent ? parent : level) : nullptr;
    }
    // Each call makes a new hero and makes it the player's current character, so a test that loops
    // can destroy one hero and call this again.
    PlayerCharacter* Hero(es::Vec3 at = {0, 0, 0}) {
        auto* hero = Spawn<PlayerCharacter>("Characters/PlayerCharacter", at);
        player->character = hero;
        return hero;
    }
    // An enemy facing the hero; `pushable` frees its ground position as the water levels do.
    Enemy* Foe(es::Vec3 at, bool pushable = false) {
        auto* foe = Spawn<Enemy>("Characters/Enemy", at);
        // Turned to look along -z, which faces a hero at the origin when the enemy stands at
        // positive z.
        foe->transform()->rotation(es::Q::Euler(0, 180, 0));
        if (pushable)
            foe->rbCharacter->constraints(static_cast<es::RigidbodyConstraints>(112)); // rotation only
        return foe;
    }
    // A jet from `path` carried by `hero`, as the jet sources place it, on the hero's side.
    template <class T> T* Jet(const char* path, Character* hero) {
        // The jet starts one unit up and 1.5 ahead: for an unturned hero at the origin that is (0,
        // 1, 1.5). As a child of the hero it moves and turns with it.
        es::Transform* t = hero->transform();
        T* jet = Spawn<T>(path, t->position() + es::Vec3(0, 1, 0) + t->forward() * 1.5f, t);
        // Sides are told apart by layer, and children have layers of their own, so the whole
        // hierarchy is changed and not just the root.
        jet->gameObject()->Walk([&](es::GameObject* g) { g->layer = hero->gameObject()->layer; });
        return jet;
    }
    // Looks at the first mesh renderer found and compares its shared material with the enemy's
    // burn material by identity. An enemy without a renderer counts as not burning.
    bool Burning(Enemy* e) const {
        auto* r = e->GetComponentInChildren<es::MeshRenderer>();
        return r && r->sharedMaterial == e->matBurn;
    }
};

TEST_F(ElementsInPlayTest, TheFireBreathKillsWhatItReachesAndBurnsFromLevelFour) {
    // The two levels sit on either side of the threshold: both kill, but only 4 burns. The level
    // is saved before the jet is spawned, so the jet can take it into account.
    for (int level : {3, 4}) {
        SCOPED_TRACE(level);
        OvBehaviour::DATAMANAGER->SetSkillLevel("Fire", level);
        auto* hero = Hero({0, 0, 0});
        Enemy* foe = Foe({0, 0, 4});
        Jet<FireBreath>("Powers/FireBreath0", hero);
        tw.StepSeconds(1.0f);
        EXPECT_TRUE(foe->IsDead());
        EXPECT_EQ(Burning(foe), level >= 4);
        EXPECT_FALSE(hero->IsDead()) << "its own side is never touched";
        es::Destroy(hero->gameObject());
        es::Destroy(foe->gameObject());
        // Destroyed objects stay until the end of the frame. This step removes them, so the next
        // pass does not start with an old hero and enemy in the same places.
        tw.Step();
    }
}

TEST_F(ElementsInPlayTest, TheWaterJetPushesWithoutHurtingAndPutsOutFireBalls) {
    auto* hero = Hero({0, 0, 0});
    Enemy* foe = Foe({0, 0, 4}, true);
    // An enemy fire ball on its way to the hero, a trigger volume in the jet's path.
    auto* ballTemplate = es::Resources::LoadPrefab<FireBall>("Powers/EnemyFireBall");
    ASSERT_TRUE(ballTemplate);
    // A Ref turns false once its object is destroyed, which is how the test sees that the ball is
    // gone; a raw pointer would dangle. The ball sits at height 1 and z 3, between the jet's start
    // at z 1.5 and the enemy at z 4.
    es::Ref<FireBall> ball =
        es::Instantiate(ballTemplate, es::Vec3(0, 1, 3), es::Q::identity, game->trash.Get());
    ball->gameObject()->Walk([](es::GameObject* g) { g->layer = es::LayerMask::NameToLayer("Enemy"); });
    const int hps = foe->hps;
    Jet<WaterJet>("Powers/WaterJet0", hero);
    tw.StepSeconds(1.5f);
    EXPECT_FALSE(ball) << "the jet put the ball out";
    EXPECT_EQ(foe->hps, hps) << "water does not hurt";
    // The enemy began at z 4, so it must have been pushed back by more than one unit.
    EXPECT_GT(foe->transform()->position().z, 5.0f) << "but it pushes";
}

TEST_F(ElementsInPlayTest, AnEndedJetStopsEmittingAndGoesWhenItsLastParticlesDie) {
    auto* hero = Hero();
    es::Ref<WaterJet> jet = Jet<WaterJet>("Powers/WaterJet0", hero);
    tw.StepSeconds(0.3f);
    // Ending the jet stops new particles at once but keeps the object for those still in the air.
    // It must still exist 0.2 s later and be gone 1 s after the call.
    jet->DestroyBehaviour();
    EXPECT_FALSE(jet->particleSystem()->isEmitting());
    EXPECT_GT(jet->particleSystem()->particleCount(), 0);
    tw.StepSeconds(0.2f);
    EXPECT_TRUE(jet);
    tw.StepSeconds(0.8f);
    EXPECT_FALSE(jet);
}

// A curved projectile template with a body and a collider; the flight takes 0.5 s.
class CurvedTest : public ElementsInPlayTest {
protected:
    // Builds a fresh template, launches a copy at the target and returns it. The curve runs 0, 1,
    // 0 over its length, so the arc peaks halfway. The copy destroys itself when its flight ends,
    // so callers hold the result in a Ref.
    CurvedProjectile* Throw(bool homing, es::Transform* target, es::Vec3 from = {0, 1, 0}) {
        auto t = es::Template::FromJson(std::string(R"({"name": "Stone", "layer": "Player", "components": [
            {"type": "Rigidbody", "mass": 1},
            {"type": "SphereCollider", "radius": 0.3},
            {"type": "CurvedProjectile", "powerType": "Rock", "projectileHeight": 2, "projectileSpeed": 2,
             "randomTorque": 3, "curve": {"keys": [[0, 0, 0, 4], [0.5, 1, 0, 0], [1, 0, -4, 0]]},
             "isHomingTarget": )") + (homing ? "true" : "false") +
                                            "}]}",
                                        "stone.prefab.json");
        _templates.push_back(t);
        auto* p = es::Instantiate(t->Get<CurvedProjectile>(), from, es::Q::identity, game->trash.Get());
        p->OnShoot(target);
        return p;
    }
    // Keeps the templates made by Throw alive after it returns, for as long as the test runs.
    std::vector<std::shared_ptr<es::Template>> _templates;
};

TEST_F(CurvedTest, AHomingFlightFollowsItsTargetAndTheOtherLandsWhereItStood) {
    for (bool homing : {true, false}) {
        SCOPED_TRACE(homing);
        es::GameObject* mark = tw.Create("Mark");
        mark->transform()->position({6, 0, 0});
        es::Ref<CurvedProjectile> stone = Throw(homing, mark->transform());
        tw.StepSeconds(0.1f);
        // Moved 0.1 s into the 0.5 s flight, early enough for a homing stone to correct its
        // course. The stone that does not home must still come down at z 0.
        mark->transform()->position({6, 0, 4}); // the target steps aside
        es::Vec3 last{0};
        for (int i = 0; i < 60 && stone; ++i) {
            // Read before each step, because the position cannot be asked for once the stone is
            // gone. The value kept is from the last frame before landing, hence the tolerance of
            // 0.6. The frame limit ends the loop if the stone does not disappear.
            last = stone->transform()->position();
            tw.Step();
        }
        EXPECT_FALSE(stone) << "the flight ends the projectile";
        if (homing)
            EXPECT_NEAR(last.z, 4.0f, 0.6f);
        else
            EXPECT_NEAR(last.z, 0.0f, 0.6f);
        EXPECT_NEAR(last.x, 6.0f, 0.6f);
        es::Destroy(mark);
        tw.Step();
    }
}

TEST_F(CurvedTest, AWallEarlyInTheFlightDropsItAndAnEnemyIsHit) {
    es::GameObject* mark = tw.Create("Mark");
    mark->transform()->position({8, 0, 0});
    es::GameObject* wall = tw.Create("Wall");
    wall->layer = es::LayerMask::NameToLayer("Decors");
    wall->transform()->position({2.5f, 1.5f, 0});
    wall->AddComponent<es::BoxCollider>()->size({0.5f, 6, 6});
    es::Ref<CurvedProjectile> stone = Throw(false, mark->transform());
    // Still short of the full 0.5 s, so a jump that is no longer playing was cut off by the wall
    // and did not simply run out.
    tw.StepSeconds(0.45f);
    ASSERT_TRUE(stone);
    EXPECT_FALSE(stone->jump().IsPlaying()) << "the flight stopped at the wall";
    EXPECT_TRUE(stone->GetComponent<es::Rigidbody>()->useGravity());
    tw.StepSeconds(3.1f);
    EXPECT_FALSE(stone) << "it lies a while, then goes";

    Enemy* foe = Foe({0, 0, 5});
    const int hps = foe->hps;
    // The wall is still standing at x 2.5, but this throw goes along z at x 0 and passes clear of
    // it. The 0.6 s that follow cover the whole flight.
    es::Ref<CurvedProjectile> hit = Throw(true, foe->transform());
    tw.StepSeconds(0.6f);
    EXPECT_LT(foe->hps, hps);
    EXPECT_FALSE(hit);
}

TEST_F(ElementsInPlayTest, TheLightningBallElectrocutesTheOtherSideAndShieldsItsUser) {
    auto* hero = Hero({0, 0, 0});
    auto* ball = Spawn<LightingBall>("Powers/LightingBall0", {0, 1, 0}, hero->transform());
    ball->gameObject()->Walk([&](es::GameObject* g) { g->layer = hero->gameObject()->layer; });
    ASSERT_TRUE(ball->CompareTag("ElectricBall"));
    // The ball spins 10 degrees a frame about the vertical only.
    tw.Step();
    const float yaw = ball->transform()->eulerAngles().y;
    tw.Step();
    // The angle wraps at 360, so a full turn is added before taking the remainder: from 355 to 5
    // the difference is -350, which becomes 10.
    EXPECT_NEAR(std::fmod(ball->transform()->eulerAngles().y - yaw + 360.0f, 360.0f), 10.0f, 0.01f);

    // An enemy ball flying at the hero goes into the lightning and the hero is spared.
    auto* shot = es::Resources::LoadPrefab<FireBall>("Powers/EnemyFireBall");
    auto* incoming = es::Instantiate(shot, es::Vec3(0, 1, 6), es::Q::identity, game->trash.Get());
    incoming->gameObject()->Walk([](es::GameObject* g) { g->layer = es::LayerMask::NameToLayer("Enemy"); });
    incoming->OnShoot(hero->transform());
    const int hps = hero->hps;
    es::Ref<FireBall> flying = incoming;
    tw.StepSeconds(1.5f);
    EXPECT_EQ(hero->hps, hps);
    EXPECT_FALSE(flying) << "the lightning put it out";

    Enemy* foe = Foe({0, 0, 5});
    // With the ball at the origin and the enemy 5 units away, nothing may happen yet. This shows
    // that the later death comes from contact and not from the ball merely existing.
    tw.Step(2);
    EXPECT_FALSE(foe->IsDead());
    // The ball is a child of the hero and comes along, ending up one unit from the enemy.
    hero->transform()->position({0, 0, 4});
    tw.StepSeconds(0.2f);
    EXPECT_TRUE(foe->IsDead()) << "touching the ball electrocutes";
    EXPECT_FALSE(hero->IsDead());
}

TEST_F(ElementsInPlayTest, TheLightningBallElectrocutesAnEnemyTheHeroRunsInto) {
    // Covers an enemy that holds its ground and one that gives way when run into; the ball must
    // reach both.
    for (bool pushable : {false, true}) {
        SCOPED_TRACE(pushable);
        auto* hero = Hero({0, 0, 0});
        auto* ball = Spawn<LightingBall>("Powers/LightingBall0", {0, 1, 0}, hero->transform());
        ball->gameObject()->Walk([&](es::GameObject* g) { g->layer = hero->gameObject()->layer; });
        Enemy* foe = Foe({0, 0, 6}, pushable);
        for (int i = 0; i < 90 && !foe->IsDead(); ++i) {
            // Set again every frame, so that contact with the enemy cannot bring the hero to a
            // halt. At 6 units a second the gap of 6 takes about one second, and the frame limit
            // leaves some to spare.
            hero->rbCharacter->velocity({0, 0, 6});
            tw.Step();
        }
        EXPECT_TRUE(foe->IsDead());
        es::Destroy(hero->gameObject());
        es::Destroy(foe->gameObject());
        tw.Step();
    }
}

TEST_F(ElementsInPlayTest, AStrikeElectrocutesTheEnemiesWithinItsRadiusOnly) {
    auto* strikeTemplate = es::Resources::LoadPrefab<LightingStrike>("Powers/LightingStrike0");
    ASSERT_TRUE(strikeTemplate);
    auto* strike = es::Instantiate(strikeTemplate, es::Vec3(0), es::Q::identity, game->trash.Get());
    strike->strikeRadius = 5;
    Enemy* target = Foe({0, 0, 0});
    Enemy* near = Foe({4.5f, 0, 0}); // its capsule reaches within 5 units
    Enemy* far = Foe({-6, 0, 0});
    tw.Step();
    // No step follows before the checks, so the strike has to move to its target and kill within
    // this call.
    strike->OnShoot(target->transform());
    EXPECT_EQ(strike->transform()->position(), target->transform()->position());
    EXPECT_TRUE(target->IsDead());
    EXPECT_TRUE(near->IsDead());
    EXPECT_FALSE(far->IsDead());
}

TEST_F(ElementsInPlayTest, AForceFieldStrikesEachEnemyOnceAsItComesIn) {
    auto t = es::Template::FromJson(R"({"name": "Field", "components": [
        {"type": "SphereCollider", "isTrigger": true, "radius": 6},
        {"type": "ElectricForceField", "lightingStrike": {"asset": "Powers/LightingStrike0"}}]})",
                                    "field.prefab.json");
    // Further apart than a strike reaches (2.5 units), so each needs its own.
    std::vector<Enemy*> foes{Foe({12, 0, 0}), Foe({12, 0, 4}), Foe({12, 0, -4})};
    auto* field = es::Instantiate(t->Get<ElectricForceField>(), level);
    EXPECT_FLOAT_EQ(field->radius(), 6);
    // Counts the active strikes anywhere under the level, where the field itself is placed.
    // Strikes created elsewhere, or already gone, would not be counted.
    auto strikes = [&] {
        std::vector<LightingStrike*> s;
        level->GetComponentsInChildren(s, false);
        return s.size();
    };
    tw.Step();
    EXPECT_EQ(strikes(), 0u);
    // Moves the enemies from x 12, outside the field's radius of 6, to x 0 with z at 0, 4 and -4,
    // all inside. They have to enter after the field exists, since it strikes on the way in.
    for (Enemy* e : foes)
        e->transform()->position(e->transform()->position() - es::Vec3(12, 0, 0));
    tw.Step(2);
    EXPECT_EQ(strikes(), 3u);
    for (Enemy* e : foes)
        EXPECT_TRUE(e->IsDead());
    tw.Step(5);
    EXPECT_EQ(strikes(), 3u) << "nothing more happens to them";
}

TEST_F(ElementsInPlayTest, TheWhirlwindCirclesItsCentreLiftsTheOtherSideAndKillsEnemies) {
    auto* hero = Hero({0, 0, 0});
    auto* tornado = Spawn<Tornado>("Powers/Tornado", {0, 0, 0}, game->trash.Get());
    ASSERT_TRUE(tornado);
    // Init takes the transform to circle and the direction to start in. The pivot begins 3 units
    // out, here at (0, 0, 3), and then moves round towards positive x.
    tornado->Init(hero->transform(), es::V3::forward);
    es::Transform* pivot = tornado->tPivot.Get();
    EXPECT_NEAR(es::Distance(pivot->position(), es::Vec3(0, 0, 3)), 0.0f, 1e-4f);
    // rotationSpeed 0.5: a quarter circle in 0.5 s, a whole one in 2 s.
    tw.StepSeconds(0.5f);
    EXPECT_NEAR(pivot->position().x, 3.0f, 0.2f);
    tw.StepSeconds(1.5f);
    EXPECT_NEAR(pivot->position().z, 3.0f, 0.2f);

    // A loose body of the other side inside the funnel rises; a dead-set enemy dies.
    es::GameObject* crate = tw.Create("Crate");
    crate->transform()->position(pivot->position() + es::Vec3(0, 0.5f, 0));
    auto* body = crate->AddComponent<es::Rigidbody>();
    body->mass(1);
    crate->AddComponent<es::BoxCollider>()->size({0.3f, 0.3f, 0.3f});
    // Stops the circling so that the funnel stays over the crate and the enemy for the half second
    // that follows.
    tornado->rotationSpeed = 0;
    Enemy* foe = Foe(pivot->position());
    tw.StepSeconds(0.5f);
    // The crate starts half a unit above the pivot. Without lift it would fall and rest at about
    // 0.15, half its own height.
    EXPECT_GT(crate->transform()->position().y, 0.6f);
    EXPECT_TRUE(foe->IsDead());
}

TEST_F(ElementsInPlayTest, TheBonusWhirlwindsLeaveTheHeroAndWhatItCarriesOnTheGround) {
    // As the whirlwind bonus places them: straight from the template, circling the hero, who
    // dashes along with the widest lightning ball (its collider is part of the hero's body) and so
    // runs a little ahead of the whirlwinds it drags along.
    auto* hero = Hero({-20, 0, 0});
    auto* ball = Spawn<LightingBall>("Powers/LightingBall2", {-20, 1, 0}, hero->transform());
    ball->gameObject()->Walk([&](es::GameObject* g) { g->layer = hero->gameObject()->layer; });
    // Two whirlwinds start on opposite sides of the hero, so it is tested between both funnels.
    for (es::Vec3 side : {es::V3::forward, -es::V3::forward})
        Spawn<Tornado>("Powers/Tornado", {-20, 0, 0}, game->trash.Get())->Init(hero->transform(), side);
    float highest = 0;
    for (int frame = 0; frame < 120; ++frame) {
        // Steps from wherever the body is now, 0.35 a frame. Over 120 frames that is 42 units,
        // from x -20 to about 22, which stays on the ground box.
        hero->rbCharacter->MovePosition(hero->rbCharacter->position() + es::Vec3(0.35f, 0, 0));
        tw.Step();
        // The peak is kept, not the final height, so a short lift followed by a landing would fail
        // too.
        highest = std::max(highest, hero->transform()->position().y);
    }
    EXPECT_LT(highest, 0.2f);
}

TEST_F(ElementsInPlayTest, AnEnemyKilledAgainstTheHeroFallsWithoutFlingingIt) {
    // Struck from its far side, the enemy's ragdoll is thrown into the hero standing at its chest.
    for (es::Vec3 at : {es::Vec3(0, 0, 0.9f), es::Vec3(0.5f, 0, 0.5f)}) {
        SCOPED_TRACE(at.x);
        auto* hero = Hero({0, 0, 0});
        Enemy* foe = Foe(at, true);
        tw.Step(2);
        // Measured after two frames, so that any settling after the spawn is not mistaken for a
        // fling.
        const es::Vec3 stand = hero->transform()->position();
        // The blow comes from 2 units beyond the enemy on the line from the hero: for an enemy at
        // (0, 0, 0.9) it starts at (0, 0, 2.9), which drives the body back towards the origin.
        foe->DieFrom(at + es::Normalized(at) * 2.0f, Character::HIT_PUSH);
        float furthest = 0;
        for (int i = 0; i < 60; ++i) {
            tw.Step();
            furthest = std::max(furthest, es::Distance(hero->transform()->position(), stand));
        }
        EXPECT_LT(furthest, 0.3f) << "the hero was flung by the dead body";
        es::Destroy(hero->gameObject());
        tw.Step();
    }
}

TEST_F(ElementsInPlayTest, TheShippedSourcesFireTheirElementsWithAnUpgradePerSkillLevel) {
    struct Case {
        const char* path;
        PowerType type;
    };
    for (const Case c :
         {Case{"Powers/WaterSource", PowerType::Water}, Case{"Powers/FireBreathSource", PowerType::Fire},
          Case{"Powers/ThunderSource", PowerType::Thunder},
          Case{"Powers/ThunderStrikeSource", PowerType::Thunder}}) {
        SCOPED_TRACE(c.path);
        // The prefab is inspected as loaded and no copy is made, so this checks the content and
        // not its behaviour in play.
        auto* source = es::Resources::LoadPrefab<APowerSource>(c.path);
        ASSERT_TRUE(source);
        EXPECT_EQ(source->powerType, c.type);
        auto* upgrades = source->GetComponent<UpgradedProjectile>();
        ASSERT_TRUE(upgrades);
        ASSERT_EQ(upgrades->projectiles.size(), 3u);
        for (auto& p : upgrades->projectiles) {
            // An empty entry ends the test here, before its power type is read.
            ASSERT_TRUE(p);
            EXPECT_EQ(p->powerType, c.type);
        }
        EXPECT_GT(source->pfProjectile->fireRate, 0);
    }
}

// Levels 6 to 10: two bring in water, two thunder, the last offers fire, water and thunder; each
// offered element has its hidden source in the level, of that element.
TEST_F(ElementsInPlayTest, TheNewLevelsOfferWaterThenThunderThenAllThree) {
    using P = PowerType;
    const std::vector<std::vector<P>> offers{{P::Fire, P::Water},
                                             {P::Fire, P::Water},
                                             {P::Fire, P::Thunder},
                                             {P::Water, P::Thunder},
                                             {P::Fire, P::Water, P::Thunder}};
    for (size_t i = 0; i < offers.size(); ++i) {
        // The map names count from zero, so level 6 is Map5 and level 10 is Map9.
        const std::string path = "NewMaps/Map" + std::to_string(i + 5);
        SCOPED_TRACE(path);
        auto* map = es::Resources::LoadPrefab<Map>(path);
        ASSERT_TRUE(map);
        std::vector<P> offered;
        for (const PowerMap& entry : map->PowerOnMap) {
            offered.push_back(entry.powerType);
            ASSERT_TRUE(entry.source);
            EXPECT_EQ(entry.source->powerType, entry.powerType);
            EXPECT_TRUE(entry.source->transform()->IsChildOf(map->tPowerSources.Get()));
        }
        // Compares whole lists, so the order of the offers in each map counts as well as the
        // elements themselves.
        EXPECT_EQ(offered, offers[i]);
    }
}

} // namespace
