// The fire content in play: the player's character from its template stands beside a fire source
// from its template, picks it up by detection, shoots at its key frame and burns down an enemy
// from its template with the ball of the source.
#include "PowersFixture.h"

#include "engine/content/Resources.h"
#include "engine/core/Layers.h"
#include "game/characters/AggroSystem.h"
#include "game/characters/Enemy.h"
#include "game/levels/Map.h"
#include "tests/game/common/FrameScene.h"

using namespace Orvel;

namespace {

const std::string PLAY_SCENE = test::FrameSceneJson(
    R"({"name": "Ground", "layer": "Decors", "position": [0, -0.5, 0],
        "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]})");

class FireInPlayTest : public ::testing::Test {
protected:
    Orvel::test::GameTestState state;
    es::TestWorld tw;
    Game* game = nullptr;
    Player* player = nullptr;
    es::Transform* level = nullptr;

    void SetUp() override {
        RegisterGameTypes();
        OvBehaviour::ResetSlots();
        tw.LoadSceneJson(PLAY_SCENE);
        game = tw.world.FindObjectOfType<Game>(true);
        player = tw.world.FindObjectOfType<Player>(true);
        level = tw.world.Find("Level")->transform();
        ASSERT_TRUE(game && player && level);
        game->map(level->GetComponent<Map>());
    }
    void TearDown() override {
        Orvel::test::ExpectNoFailedCalls();
        OvBehaviour::ResetSlots();
    }

    template <class T> T* Spawn(const char* path, es::Vec3 at) {
        T* pf = es::Resources::LoadPrefab<T>(path);
        EXPECT_NE(pf, nullptr) << path;
        return pf ? es::Instantiate(pf, at, es::Q::identity, level) : nullptr;
    }
    // The balls flying or waiting under the trash.
    std::vector<FireBall*> Balls() const {
        std::vector<FireBall*> balls;
        game->trash->GetComponentsInChildren(balls, false);
        return balls;
    }
    // Effects played from the template named `name` (their clones are named "<name>(Clone)").
    int Effects(const std::string& name) const {
        int n = 0;
        for (auto& c : game->fxManager->gameObject()->Children())
            n += c->name == name + "(Clone)";
        return n;
    }
};

TEST_F(FireInPlayTest, ThePlayerPicksUpTheFireSourceAndItsBallKillsTheEnemy) {
    auto* hero = Spawn<PlayerCharacter>("Characters/PlayerCharacter", {0, 0, 0});
    auto* foe = Spawn<Enemy>("Characters/Enemy", {0, 0, 8});
    auto* source = Spawn<PowerSourceClassic>("Powers/FireSource", {1, 0, 0});
    ASSERT_TRUE(hero && foe && source);
    player->character = hero;
    hero->currentPower = PowerType::Fire;
    const int foeHps = foe->hps;
    ASSERT_GT(foeHps, 0);

    game->state(Game::States::Playing);
    tw.Step(2); // detected, selected and stored with its ammunition
    auto stored = hero->powerManager()->GetStoredPower(source);
    ASSERT_TRUE(stored);
    EXPECT_EQ(source->user.Get(), hero);
    EXPECT_EQ(hero->aggroSystem()->target(), foe);

    // The shot leaves at the key frame of the shooting animation: a ball of the source's template,
    // on the player's side.
    FireBall* ball = nullptr;
    for (int frame = 0; frame < 120 && !ball; ++frame) {
        tw.Step();
        auto balls = Balls();
        if (!balls.empty()) ball = balls.front();
    }
    ASSERT_TRUE(ball) << "no ball was fired in 2 s";
    EXPECT_EQ(ball->gameObject()->layer, es::LayerMask::NameToLayer("Player"));
    EXPECT_FLOAT_EQ(ball->fireBallSpeed, source->pfProjectile.Get()->GetComponent<FireBall>()->fireBallSpeed);
    EXPECT_LT(stored->ammos, source->givenAmmos);
    es::Ref<FireBall> flying = ball;

    // 8 units at the ball's speed: well within a second.
    bool hit = false;
    for (int frame = 0; frame < 60 && !hit; ++frame) {
        tw.Step();
        hit = foe->hps < foeHps;
    }
    EXPECT_TRUE(hit) << "the ball never reached the enemy";
    EXPECT_TRUE(foe->IsDead());
    EXPECT_FALSE(flying) << "a ball that hits is spent";
    EXPECT_GE(Effects("Impact"), 1);
}

} // namespace
