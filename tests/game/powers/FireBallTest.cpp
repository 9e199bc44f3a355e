#include "PowersFixture.h"

#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

using namespace Orvel;
using powers_test::PowersWorld;

namespace {

class FireBallTest : public PowersWorld {
protected:
    es::Transform* trash() const { return game->trash.Get(); }

    FireBall* Spawn(FireBall* original, es::Vec3 at, const char* layer) {
        FireBall* ball = es::Instantiate(original, at, es::Quat(1, 0, 0, 0), trash());
        ball->gameObject()->layer = es::LayerMask::NameToLayer(layer);
        return ball;
    }
    es::Transform* Target(es::Vec3 at) {
        es::GameObject* go = tw.Create("Target");
        go->transform()->position(at);
        return go->transform();
    }
    // Effect templates the balls play, so their use can be seen under the effects manager.
    void GiveEffects(FireBall* original) {
        original->pfFxImpact = MakeTemplate(R"({"name": "Impact"})")->Root();
        original->pfFxExtinguish = MakeTemplate(R"({"name": "Extinguish"})")->Root();
    }
    // Effects played from the template named `name` (their clones are named "<name>(Clone)").
    int Effects(const std::string& name) const {
        int n = 0;
        for (auto& c : game->fxManager->gameObject()->Children())
            n += c->name == name + "(Clone)";
        return n;
    }
};

TEST_F(FireBallTest, FliesStraightAtAPointAUnitAboveTheTarget) {
    FireBall* ball = Spawn(MakeBallTemplate(0.5f, 10), {0, 1, 0}, "Player");
    ball->OnShoot(Target({10, 0, 0}));
    auto* body = ball->GetComponent<es::Rigidbody>();
    EXPECT_FALSE(body->isKinematic());
    es::Vec3 v = body->velocity();
    EXPECT_NEAR(v.x, 10, 1e-4);
    EXPECT_NEAR(v.y, 0, 1e-4);
    EXPECT_NEAR(v.z, 0, 1e-4);

    tw.StepSeconds(0.5f);
    EXPECT_NEAR(ball->transform()->position().x, 5, 0.25);
    EXPECT_NEAR(ball->transform()->position().y, 1, 1e-3);

    // A target above or below gives a slanted but unit-speed flight.
    FireBall* other = Spawn(MakeBallTemplate(0.5f, 4), {0, 1, 0}, "Player");
    other->OnShoot(Target({0, 3, 3}));
    es::Vec3 w = other->GetComponent<es::Rigidbody>()->velocity();
    EXPECT_NEAR(glm::length(w), 4, 1e-4);
    EXPECT_NEAR(w.y, w.z, 1e-4);
}

TEST_F(FireBallTest, EndsThreeSecondsAfterItsLaunchWithOrWithoutATargetUnlessNeverLaunched) {
    FireBall* original = MakeBallTemplate();
    es::Ref<FireBall> launched = Spawn(original, {0, 1, 0}, "Player");
    es::Ref<FireBall> idle = Spawn(original, {0, 1, 5}, "Player");
    // Launched with nothing to aim at (its target fell first): it flies the way it faces.
    es::Ref<FireBall> aimless = Spawn(original, {0, 1, -5}, "Player");
    launched->OnShoot(Target({100, 0, 0}));
    aimless->OnShoot(nullptr);
    es::Vec3 v = aimless->GetComponent<es::Rigidbody>()->velocity();
    EXPECT_NEAR(v.z, original->fireBallSpeed, 1e-4) << "straight ahead, at its speed";
    EXPECT_NEAR(v.x, 0, 1e-4);

    tw.StepSeconds(2.9f);
    EXPECT_TRUE(launched);
    EXPECT_TRUE(aimless);
    tw.StepSeconds(0.2f);
    EXPECT_FALSE(launched);
    EXPECT_FALSE(aimless) << "it ends like any launched ball, never hanging where it was made";
    EXPECT_TRUE(idle);
    tw.StepSeconds(5);
    EXPECT_TRUE(idle);
}

TEST_F(FireBallTest, OfTwoBallsMeetingTheEnemysGoesOutAndThePlayersFliesOn) {
    FireBall* original = MakeBallTemplate(0.5f, 10);
    GiveEffects(original);
    es::Ref<FireBall> mine = Spawn(original, {-3, 1, 0}, "Player");
    es::Ref<FireBall> theirs = Spawn(original, {3, 1, 0}, "Enemy");
    mine->OnShoot(Target({10, 0, 0}));
    theirs->OnShoot(Target({-10, 0, 0}));

    tw.StepSeconds(0.6f); // they meet at about 0.3 s
    EXPECT_FALSE(theirs);
    ASSERT_TRUE(mine);
    EXPECT_GT(mine->transform()->position().x, 2.5f);
    EXPECT_EQ(Effects("Extinguish"), 1);
    EXPECT_EQ(Effects("Impact"), 0);
}

TEST_F(FireBallTest, HitsFiguresOfTheOtherSideOnlyAndNotThroughALightningShield) {
    FireBall* original = MakeBallTemplate(0.5f, 10);
    GiveEffects(original);
    // The hero stands at the origin on the layer "Player", first inside a lightning ball only.
    int startHps = hero->hps = 3;
    es::GameObject* shield = tw.Create("Shield", hero->transform());
    shield->tag = "ElectricBall";
    shield->layer = es::LayerMask::NameToLayer("Player");
    auto* shieldBall = shield->AddComponent<es::SphereCollider>();
    shieldBall->isTrigger(true);
    shieldBall->radius(1.5f);

    // An enemy ball meeting the lightning ball goes out there and hurts nobody.
    es::Ref<FireBall> shielded = Spawn(original, {-3, 1, -2}, "Enemy");
    shielded->OnShoot(Target({0, 0, 0}));
    tw.StepSeconds(0.5f);
    EXPECT_FALSE(shielded);
    EXPECT_EQ(hero->hps, startHps);
    EXPECT_EQ(Effects("Impact"), 0);
    EXPECT_EQ(Effects("Extinguish"), 1);
    es::Destroy(shield);
    tw.Step();

    // Then with a body collider.
    hero->gameObject()->AddComponent<es::CapsuleCollider>();

    // A ball of its own side passes through.
    es::Ref<FireBall> own = Spawn(original, {-3, 1, 0}, "Player");
    own->OnShoot(Target({0, 0, 0}));
    tw.StepSeconds(0.5f);
    EXPECT_TRUE(own);
    EXPECT_EQ(hero->hps, startHps);

    // An enemy ball hits: an impact, one hit point, and the ball is gone.
    es::Ref<FireBall> enemy = Spawn(original, {-3, 1, 2}, "Enemy");
    enemy->OnShoot(Target({0, 0, 0}));
    tw.StepSeconds(0.5f);
    EXPECT_FALSE(enemy);
    EXPECT_EQ(hero->hps, startHps - 1);
    EXPECT_EQ(Effects("Impact"), 1);
}

} // namespace
