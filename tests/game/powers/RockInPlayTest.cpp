// The rock content in play: the player's character from its template walks up to nothing, it only
// stands beside a boulder from its template lying in the level. The boulder is grey until the
// character takes rock, then lifted, shaken and hurled at the key frame of the throwing animation
// into an enemy from its template, and left where it rolled. A level left in the middle of a lift
// leaves the character and its power manager sound, and the next level's boulders rise.
#include "PowersFixture.h"

#include "engine/content/Resources.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/characters/Enemy.h"
#include "game/levels/Map.h"
#include "game/powers/RockBoulder.h"
#include "game/powers/RollingStone.h"
#include "tests/game/common/FrameScene.h"

using namespace Orvel;

namespace {

// With the camera rig: a boulder's impact shakes the camera.
const std::string PLAY_SCENE = test::FrameSceneJson(
    R"({"name": "Ground", "layer": "Decors", "position": [0, -0.5, 0],
        "components": [{"type": "BoxCollider", "size": [60, 1, 60]}]},
       {"name": "Cam", "components": [{"type": "Cam", "ovCamera": {"ref": "Cam/Camera"}}],
        "children": [{"name": "Camera", "components": [{"type": "Camera"}, {"type": "CameraBrain"}]},
                     {"name": "VCam", "components": [{"type": "VirtualCamera"}, {"type": "NoisePerlin"}]}]})");

class RockInPlayTest : public ::testing::Test {
protected:
    Orvel::test::GameTestState state;
    es::TestWorld tw;
    Game* game = nullptr;
    Player* player = nullptr;
    PlayerCharacter* hero = nullptr;

    void SetUp() override {
        RegisterGameTypes();
        tw.LoadSceneJson(PLAY_SCENE);
        game = tw.world.FindObjectOfType<Game>(true);
        player = tw.world.FindObjectOfType<Player>(true);
        ASSERT_TRUE(game && player);
        NewLevel(tw.world.Find("Level"));
        hero = Spawn<PlayerCharacter>("Characters/PlayerCharacter", {0, 0, 0}, nullptr);
        ASSERT_TRUE(hero);
        player->character = hero;
    }
    void TearDown() override { Orvel::test::ExpectNoFailedCalls(); }

    // Makes `level` the game's map, with a power-source container.
    Map* NewLevel(es::GameObject* level) {
        Map* map = level->GetComponent<Map>();
        if (!map) map = level->AddComponent<Map>();
        map->tPowerSources = tw.Create("PowerSources", level->transform())->transform();
        game->map(map);
        return map;
    }
    template <class T> T* Spawn(const char* path, es::Vec3 at, es::Transform* parent) {
        T* pf = es::Resources::LoadPrefab<T>(path);
        EXPECT_NE(pf, nullptr) << path;
        return pf ? es::Instantiate(pf, at, es::Q::identity, parent) : nullptr;
    }
    RockBoulder* Boulder(es::Vec3 at) {
        return Spawn<RockBoulder>("Powers/Boulder", at, game->map()->tPowerSources.Get());
    }
    static es::Rigidbody* Body(RockBoulder* b) { return b->GetComponent<es::Rigidbody>(); }
    int Effects(const std::string& name) const {
        int n = 0;
        for (auto& c : game->fxManager->gameObject()->Children())
            n += c->name == name + "(Clone)";
        return n;
    }
    void TakeRock() {
        hero->currentPower = PowerType::Rock;
        hero->SwitchElement();
    }
};

TEST_F(RockInPlayTest, TheBoulderIsLiftedShakenHurledIntoTheEnemyAndLeftWhereItRolled) {
    RockBoulder* boulder = Boulder({0, 0.7f, 2});
    auto* foe = Spawn<Enemy>("Characters/Enemy", {0, 0, 10}, game->map()->transform());
    ASSERT_TRUE(boulder && foe);
    tw.Step(10); // the level's first frame greys every source; the boulder settles
    es::Material* model = boulder->rockModel->material();
    EXPECT_EQ(model->color(), RockBoulder::DISABLED_COLOR);
    const es::Vec3 rest = Body(boulder)->position();

    game->state(Game::States::Playing);
    TakeRock();
    EXPECT_NE(model->color(), RockBoulder::DISABLED_COLOR) << "its own colour once the character is rock";
    tw.Step(2);
    EXPECT_TRUE(boulder->isSelected());
    EXPECT_TRUE(hero->powerManager()->GetStoredPower(boulder));
    EXPECT_TRUE(boulder->tArrowPlaceHolder->gameObject()->activeSelf());
    EXPECT_EQ(RockBoulder::currentJediForce(), boulder);

    // Lifted and shaking, weightless, until the throw.
    float highest = 0, sideways = 0;
    int frames = 0;
    while (!Body(boulder)->useGravity() && frames++ < 120) {
        tw.Step();
        const es::Vec3 p = Body(boulder)->position();
        highest = std::max(highest, p.y - rest.y);
        sideways = std::max(sideways, std::hypot(p.x - rest.x, p.z - rest.z));
    }
    EXPECT_NEAR(highest, RockBoulder::LIFT_HEIGHT + RockBoulder::SHAKE_STRENGTH, RockBoulder::SHAKE_STRENGTH);
    EXPECT_GT(sideways, 0.03f) << "it shakes";
    EXPECT_NEAR(frames / 60.0f, RockBoulder::HOLD_TIME, 0.1f);

    // Thrown at the key frame, away from the character, into the enemy.
    bool thrown = false;
    for (int i = 0; i < 60 && !thrown; ++i) {
        tw.Step();
        thrown = Body(boulder)->velocity().z > 3;
    }
    ASSERT_TRUE(thrown) << "never thrown";
    EXPECT_NEAR(Body(boulder)->velocity().x, 0, 0.5f);
    for (int i = 0; i < 180 && !foe->IsDead(); ++i)
        tw.Step();
    EXPECT_TRUE(foe->IsDead()) << "the boulder never reached the enemy";
    EXPECT_EQ(Effects("RockImpact"), 1);

    // Out of reach: given up, no arrow; the next lift may come.
    tw.StepSeconds(1.5f);
    EXPECT_GT(Body(boulder)->position().z, 5.5f);
    EXPECT_FALSE(boulder->isSelected());
    EXPECT_FALSE(hero->powerManager()->GetStoredPower(boulder));
    EXPECT_FALSE(boulder->tArrowPlaceHolder->gameObject()->activeSelf());
    EXPECT_EQ(RockBoulder::currentJediForce(), nullptr);
    EXPECT_NE(model->color(), RockBoulder::DISABLED_COLOR);
}

// The rolling stones of the source an element button hands out: the stone leaves the character's
// hand at the key frame, rolls out of its body without shoving it aside, and breaks on the enemy.
TEST_F(RockInPlayTest, ARollingStoneRollsFromTheHandIntoTheEnemy) {
    auto* source =
        Spawn<PowerSourceClassic>("Powers/RockSource", {6, 0, -6}, game->map()->tPowerSources.Get());
    auto* foe = Spawn<Enemy>("Characters/Enemy", {0, 0, 9}, game->map()->transform());
    ASSERT_TRUE(source && foe);
    tw.Step(2);
    game->state(Game::States::Playing);
    TakeRock();
    hero->powerManager()->AddPowerSource(source); // what the rock button does
    const es::Vec3 stand = hero->transform()->position();

    RollingStone* stone = nullptr;
    for (int i = 0; i < 90 && !stone; ++i) {
        tw.Step();
        std::vector<RollingStone*> stones;
        game->trash->GetComponentsInChildren(stones, false);
        if (!stones.empty()) stone = stones.front();
    }
    ASSERT_TRUE(stone) << "no stone was thrown";
    EXPECT_GT(stone->direction().z, 0.9f) << "it rolls the way the character faces, towards the enemy";
    es::Ref<RollingStone> rolling = stone;
    for (int i = 0; i < 180 && !foe->IsDead(); ++i)
        tw.Step();
    EXPECT_TRUE(foe->IsDead()) << "the stone never reached the enemy";
    EXPECT_FALSE(rolling) << "a stone that hits is spent";
    EXPECT_LT(es::Distance(hero->transform()->position(), stand), 0.5f)
        << "the character stays where it stood";
}

// A stone of the character's own that catches it up from behind (the character ran ahead of it)
// rolls through it in its first second instead of bulldozing it over the island's edge.
TEST_F(RockInPlayTest, TheCharactersOwnStoneRollsThroughItWithoutShovingIt) {
    auto* pf = es::Resources::LoadPrefab<RollingStone>("Powers/RollingStone2");
    ASSERT_TRUE(pf);
    RollingStone* stone = es::Instantiate(pf, es::Vec3(0, 0.55f, -1.5f), es::Q::identity, &*game->trash);
    stone->gameObject()->Walk([&](es::GameObject* g) { g->layer = hero->gameObject()->layer; });
    tw.Step(2);
    game->state(Game::States::Playing);
    const es::Vec3 stand = hero->transform()->position();
    stone->OnShoot(nullptr);
    float furthest = 0;
    for (int i = 0; i < 60; ++i) { // its first second, on the character's side
        tw.Step();
        furthest = std::max(furthest, es::Distance(hero->transform()->position(), stand));
    }
    EXPECT_LT(furthest, 0.3f) << "the character was shoved by its own stone";
    EXPECT_GT(stone->transform()->position().z, stand.z + 1) << "the stone rolled on through";
}

TEST_F(RockInPlayTest, ALevelLeftMidLiftLeavesTheCharacterSoundAndTheNextLevelsBouldersRise) {
    RockBoulder* first = Boulder({0, 0.7f, 2});
    tw.Step(10);
    game->state(Game::States::Playing);
    TakeRock();
    tw.StepSeconds(0.8f);
    ASSERT_EQ(RockBoulder::currentJediForce(), first);
    PowerManager* pm = hero->powerManager().Get();
    ASSERT_TRUE(pm->GetStoredPower(first));
    ASSERT_EQ(pm->SelectedPowerSources().size(), 1u);

    // The level goes with its selected, stored and lifted boulder.
    es::Destroy(game->map()->gameObject());
    tw.Step(3);
    EXPECT_TRUE(pm->storedPowers().empty());
    EXPECT_TRUE(pm->SelectedPowerSources().empty());
    EXPECT_EQ(RockBoulder::currentJediForce(), nullptr);
    EXPECT_EQ(hero->currentPower, PowerType::None) << "its last power is gone";

    // The next level: its boulder is greyed, then lifted once the character is rock again.
    NewLevel(tw.Create("Level2"));
    RockBoulder* next = Boulder({0, 0.7f, -2});
    tw.Step(10);
    EXPECT_EQ(next->rockModel->material()->color(), RockBoulder::DISABLED_COLOR);
    TakeRock();
    tw.Step(2);
    EXPECT_EQ(RockBoulder::currentJediForce(), next);
    tw.StepSeconds(0.3f);
    EXPECT_FALSE(Body(next)->useGravity());
    EXPECT_GT(Body(next)->position().y, 0.9f);
}

} // namespace
