// The rolling stone from its template: it speeds up every physics step to its limit, turns off the
// scenery only when it hits it hard enough, breaks on a figure of the other side (and, a second
// after its launch, on its own side's), and fades away after its time.
#include "PowersFixture.h"

#include "engine/content/Resources.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/levels/Fade.h"
#include "game/powers/RollingStone.h"

using namespace Orvel;

namespace {

class RollingStoneTest : public powers_test::PowersWorld {
protected:
    RollingStone* Stone(es::Vec3 at, es::Quat facing = es::Q::identity, int level = 0) {
        auto* pf = es::Resources::LoadPrefab<RollingStone>("Powers/RollingStone" + std::to_string(level));
        EXPECT_NE(pf, nullptr);
        RollingStone* s = es::Instantiate(pf, at, facing, &*game->trash);
        s->gameObject()->Walk([](es::GameObject* o) { o->layer = es::LayerMask::NameToLayer("Player"); });
        return s;
    }
    static es::Vec3 Flat(es::Vec3 v) { return {v.x, 0, v.z}; }
    // A collision notice with `other` at `speed`, touching along `normal`.
    static es::Collision Hit(es::Collider* other, float speed, es::Vec3 normal) {
        es::Collision c;
        c.collider = other;
        c.gameObject = other->gameObject();
        c.relativeVelocity = {speed, 0, 0};
        es::ContactPoint p;
        p.normal = normal;
        c.contacts.push_back(p);
        c.contactCount = 1;
        return c;
    }
};

TEST_F(RollingStoneTest, ItOnlyFallsBeforeTheLaunchThenSpeedsUpEachStepToItsLimit) {
    // In the air, so that nothing but its own push moves it sideways.
    RollingStone* s = Stone({0, 50, 0}, es::Q::Euler(0, 90, 0)); // facing +x
    es::Rigidbody* body = s->GetComponent<es::Rigidbody>();
    tw.StepSeconds(0.2f);
    EXPECT_EQ(s->direction(), es::Vec3(0));
    EXPECT_NEAR(es::Magnitude(Flat(body->velocity())), 0, 1e-4f);
    EXPECT_EQ(s->GetComponent<Fade>(), nullptr) << "an unlaunched stone does not fade";

    body->velocity({0, 0, 0});
    s->OnShoot(nullptr);
    EXPECT_LT(es::Distance(s->direction(), es::V3::right), 1e-4f);
    ASSERT_NE(s->GetComponent<Fade>(), nullptr);
    EXPECT_FLOAT_EQ(s->GetComponent<Fade>()->lifeTime, RollingStone::FADE_LIFE_TIME);

    const float dt = es::Time::fixedDeltaTime;
    tw.StepSeconds(0.2f);
    const float speed = body->velocity().x;
    // Every step adds forwardForce x dt (0.2 s in whole steps, give or take one).
    EXPECT_NEAR(speed, s->forwardForce * 0.2f, s->forwardForce * dt * 1.01f);
    EXPECT_NEAR(body->velocity().z, 0, 1e-4f);
    for (int i = 0; i < 120; ++i) {
        tw.Step();
        // Held at the limit: a step may push it past by one step's worth before the next clamp.
        EXPECT_LE(es::Magnitude(body->velocity()), s->maxSpeed + (s->forwardForce + 9.81f) * dt + 1e-3f);
    }
    EXPECT_GT(es::Magnitude(body->velocity()), s->maxSpeed * 0.98f);
}

TEST_F(RollingStoneTest, ItBouncesOffTheScenerySoftTouchesAside) {
    es::GameObject* wall = tw.Create("Wall");
    wall->layer = es::LayerMask::NameToLayer("Decors");
    auto* wallCollider = wall->AddComponent<es::BoxCollider>();
    es::GameObject* crate = tw.Create("Crate"); // not scenery
    auto* crateCollider = crate->AddComponent<es::BoxCollider>();
    struct Case {
        es::Collider* other;
        float speed;
        bool bounces;
    };
    for (Case c :
         {Case{wallCollider, 0.9f, false}, Case{wallCollider, 1.0f, true}, Case{crateCollider, 5, false}}) {
        SCOPED_TRACE(testing::Message() << c.other->gameObject()->name << " at " << c.speed);
        RollingStone* s = Stone({0, 50, 0}, es::Q::Euler(0, 45, 0)); // rolling towards +x+z
        s->OnShoot(nullptr);
        const es::Vec3 before = s->direction();
        s->OnCollisionEnter(Hit(c.other, c.speed, {-1, 0, 0})); // a wall facing -x
        const es::Vec3 expected = c.bounces ? es::Vec3(-before.x, 0, before.z) : before;
        EXPECT_LT(es::Distance(s->direction(), expected), 1e-4f);
    }

    // And for real: a stone rolling into a wall comes back the other way.
    es::GameObject* ground = tw.Create("Ground");
    ground->layer = es::LayerMask::NameToLayer("Decors");
    ground->transform()->position({0, -0.5f, 0});
    ground->AddComponent<es::BoxCollider>()->size({60, 1, 60});
    wall->transform()->position({6, 1, 0});
    wallCollider->size({1, 2, 10});
    RollingStone* s = Stone({0, 0.5f, 0}, es::Q::Euler(0, 90, 0));
    s->OnShoot(nullptr);
    tw.StepSeconds(2.0f);
    EXPECT_LT(s->direction().x, -0.9f);
    EXPECT_LT(s->transform()->position().x, 5.5f);
}

TEST_F(RollingStoneTest, ItBreaksOnTheOtherSideAtOnceAndOnItsOwnSideAfterASecond) {
    auto* heroCollider = hero->gameObject()->AddComponent<es::CapsuleCollider>();
    hero->hps = 3;
    RollingStone* s = Stone({0, 50, 0});
    s->OnShoot(nullptr);
    es::Ref<RollingStone> stone = s;
    s->OnCollisionEnter(Hit(heroCollider, 5, {0, 0, -1}));
    EXPECT_EQ(hero->hps, 3) << "its own side, in its first second";
    EXPECT_FALSE(s->gameObject()->IsDestroying());

    tw.StepSeconds(1.05f);
    EXPECT_EQ(s->gameObject()->layer, 0);
    const int before = static_cast<int>(game->trash->childCount());
    s->OnCollisionEnter(Hit(heroCollider, 0.1f, {0, 0, -1}));
    EXPECT_EQ(hero->hps, 2);
    EXPECT_TRUE(s->gameObject()->IsDestroying());
    ASSERT_EQ(static_cast<int>(game->trash->childCount()), before + 1) << "the impact effect";
    EXPECT_EQ(game->trash->GetChild(before)->gameObject()->name, "RockImpact(Clone)");
    tw.Step(1);
    EXPECT_FALSE(stone);
}

TEST_F(RollingStoneTest, ALaunchedStoneFadesAwayAfterItsTime) {
    RollingStone* s = Stone({0, 50, 0});
    es::Ref<RollingStone> stone = s;
    s->GetComponent<es::Rigidbody>()->useGravity(false);
    s->OnShoot(nullptr);
    tw.StepSeconds(RollingStone::FADE_LIFE_TIME - 0.1f);
    ASSERT_TRUE(stone);
    tw.StepSeconds(0.2f + Fade::FADE_TIME);
    EXPECT_FALSE(stone);
}

} // namespace
