// The metal wall from its template: it travels with the player's character, kills the enemies its
// shards touch and throws them up, and puts out the fire balls they touch; what has no body in its
// chain of parents is left alone.
#include "CharactersFixture.h"

#include "game/characters/MetalWall.h"
#include "game/powers/FireBall.h"

#include "engine/content/Instantiate.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"

namespace chars_test {
namespace {

constexpr float STEP = 0.02f; // one physics step per frame

class MetalWallTest : public CharactersTest {
protected:
    MetalWallTest() {
        es::GameObject* ground = tw->Create("Ground", level);
        ground->layer = es::LayerMask::NameToLayer("Decors");
        ground->transform()->position({0, -0.5f, 0});
        ground->AddComponent<es::BoxCollider>()->size({200, 1, 200});
        auto* pf = es::Resources::LoadPrefab<PlayerCharacter>("Characters/PlayerCharacter");
        hero = es::Instantiate(pf, es::Vec3(0), es::Q::identity, player->transform());
        player->character = hero;
    }
    // As the metal bonus places it: at the character, under the map, turned 90 degrees about right.
    MetalWall* PlaceWall() {
        auto* pf = es::Resources::LoadPrefab<MetalWall>("Powers/MetalWall");
        MetalWall* wall = es::Instantiate(pf, hero->transform()->position(), es::Q::identity, level);
        wall->transform()->eulerAngles({90, 0, 0});
        return wall;
    }
    PlayerCharacter* hero = nullptr;
};

TEST_F(MetalWallTest, ItFollowsTheCharactersPositionInTheSameFrameAndKeepsItsOwnRotation) {
    MetalWall* wall = PlaceWall();
    ASSERT_TRUE(wall && wall->particleSystem());
    const es::Quat turned = wall->transform()->rotation();
    tw->Step(1, STEP);
    hero->transform()->SetPositionAndRotation({3, 0, 4}, es::Q::Euler(0, 70, 0));
    tw->Step(1, STEP);
    EXPECT_LT(es::Distance(wall->transform()->position(), hero->transform()->position()), 1e-4f);
    EXPECT_LT(es::Q::Angle(wall->transform()->rotation(), turned), 0.01f);
}

TEST_F(MetalWallTest, AnEnemyItsShardsTouchDiesAndIsThrownUp) {
    auto* pf = es::Resources::LoadPrefab<Enemy>("Characters/Enemy");
    Enemy* foe = es::Instantiate(pf, es::Vec3(0.5f, 0, 5), es::Q::Euler(0, 180, 0), level);
    es::Rigidbody* hips = foe->ragdoll->GetFirstRigidbody();
    const float standing = hips->transform()->position().y;
    tw->Step(1, STEP);
    PlaceWall();
    for (int i = 0; i < 75 && !foe->IsDead(); ++i)
        tw->Step(1, STEP);
    ASSERT_TRUE(foe->IsDead()) << "within 1.5 s of the wall's first shards";
    EXPECT_TRUE(foe->transform()->IsChildOf(&*game->trash));
    tw->Step(5, STEP);
    EXPECT_GT(hips->transform()->position().y, standing + 1) << "thrown upwards";
    EXPECT_FALSE(hero->IsDead());
}

TEST_F(MetalWallTest, FireBallsItTouchesGoOutButNotOnesWithoutABody) {
    auto* pfBall = es::Resources::LoadPrefab<FireBall>("Powers/EnemyFireBall");
    FireBall* ball = es::Instantiate(pfBall, es::Vec3(1, 1, 4), es::Q::identity, &*game->trash);
    ball->gameObject()->Walk([](es::GameObject* o) { o->layer = es::LayerMask::NameToLayer("Enemy"); });
    es::Ref<FireBall> lit(ball);
    // A fire ball's trigger standing on its own, without a body.
    es::GameObject* loose = tw->Create("LooseBall", level);
    loose->layer = es::LayerMask::NameToLayer("Enemy");
    loose->transform()->position({-1, 1, 4});
    auto* sphere = loose->AddComponent<es::SphereCollider>();
    sphere->isTrigger(true);
    sphere->radius(0.35f);
    es::Ref<FireBall> bodiless(loose->AddComponent<FireBall>());
    tw->Step(1, STEP);
    PlaceWall();
    tw->StepSeconds(1.5f, STEP);
    EXPECT_FALSE(lit) << "the ball on a body is put out";
    EXPECT_TRUE(bodiless);
}

} // namespace
} // namespace chars_test
