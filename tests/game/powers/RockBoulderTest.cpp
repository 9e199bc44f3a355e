// The rock boulder from its template beside the player's character of the powers world: its
// colours, its arrow, giving it up by walking away, the lift, the throw's impulse by skill level,
// and the one lift at a time, also when a lifted boulder goes away.
#include "PowersFixture.h"

#include "engine/audio/AudioEngine.h"
#include "engine/content/Resources.h"
#include "engine/core/Layers.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/frame/DataManager.h"
#include "game/powers/RockBoulder.h"

using namespace Orvel;

namespace {

class RockBoulderTest : public powers_test::PowersWorld {
protected:
    es::AudioEngine audio{{.headless = true}};

    void SetUp() override {
        PowersWorld::SetUp();
        es::GameObject* ground = tw.Create("Ground");
        ground->layer = es::LayerMask::NameToLayer("Decors");
        ground->transform()->position({0, -0.5f, 0});
        ground->AddComponent<es::BoxCollider>()->size({40, 1, 40});
    }

    // A boulder from its template resting on the ground (its centre one radius up) at (x, z).
    RockBoulder* Boulder(float x, float z, float y = 0.7f) {
        RockBoulder* pf = es::Resources::LoadPrefab<RockBoulder>("Powers/Boulder");
        EXPECT_NE(pf, nullptr);
        return es::Instantiate(pf, {x, y, z}, es::Q::identity, nullptr);
    }
    static es::Rigidbody* Body(RockBoulder* b) { return b->GetComponent<es::Rigidbody>(); }
    static bool Weightless(RockBoulder* b) { return !Body(b)->useGravity(); }
    // Stored for the hero and used now.
    void Use(RockBoulder* b) {
        pm->AddPowerSource(b);
        if (auto sp = pm->GetStoredPower(b)) sp->fireCooldown = 0;
        pm->UsePowerSource(b);
    }
    // Steps until the lift hooks its throw on the hero (the end of the hold), at most `seconds`.
    bool StepUntilThrowIsHooked(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && hero->onShootProjectile().ListenerCount() == 0;
             ++i)
            tw.Step();
        return hero->onShootProjectile().ListenerCount() == 1;
    }
    int Played(const std::string& prefix) const {
        int n = 0;
        for (auto& r : audio.Record())
            n += r.clip.rfind(prefix, 0) == 0;
        return n;
    }
};

TEST_F(RockBoulderTest, GreyWhileDisabledArrowWhileSelectedAndGivenUpOnLeaving) {
    RockBoulder* b = Boulder(0, 3);
    tw.Step(10); // settled on the ground
    es::Material* model = b->rockModel->material();
    const es::Color own = model->color();
    EXPECT_NE(own, RockBoulder::DISABLED_COLOR);
    b->enabled(false);
    EXPECT_EQ(model->color(), RockBoulder::DISABLED_COLOR);
    b->enabled(true);
    EXPECT_EQ(model->color(), own);

    es::GameObject* arrow = b->tArrowPlaceHolder->gameObject();
    EXPECT_FALSE(arrow->activeSelf());
    hero->currentPower = PowerType::Rock;
    pm->SelectPowers({b});
    tw.Step(1); // stored by the manager, arrow placed by the boulder
    EXPECT_TRUE(b->isSelected());
    ASSERT_TRUE(pm->GetStoredPower(b));
    EXPECT_TRUE(arrow->activeSelf());
    // On the ground under the boulder, pointing away from the character.
    EXPECT_NEAR(es::Distance(arrow->transform()->position(), {0, 0, 3}), 0, 0.05f);
    EXPECT_LT(es::Angle(arrow->transform()->forward(), es::V3::forward), 1.0f);

    // Nothing under it: no arrow.
    Body(b)->position({100, 0.7f, 3});
    Body(b)->useGravity(false);
    tw.Step(1);
    EXPECT_FALSE(arrow->activeSelf());
    Body(b)->position({0, 0.7f, 3});
    tw.Step(1);
    EXPECT_TRUE(arrow->activeSelf());

    // Walking away gives it up at once, quietly: the character keeps its element.
    pm->SelectPowers({});
    EXPECT_FALSE(b->isSelected());
    EXPECT_FALSE(pm->GetStoredPower(b));
    EXPECT_EQ(hero->currentPower, PowerType::Rock);
    tw.Step(1);
    EXPECT_FALSE(arrow->activeSelf());
}

TEST_F(RockBoulderTest, TheLiftRaisesShakesHoldsAndThrowsAwayFromTheUserBySkillLevel) {
    struct Case {
        int level;
        es::Vec3 impulse;
    };
    for (Case c : {Case{0, {1200, 0, 1600}}, Case{1, {3600, 0, 4800}}}) {
        SCOPED_TRACE(c.level);
        OvBehaviour::DATAMANAGER->SetSkillLevel("Rock", c.level);
        // Lifted half a unit, it hangs level with the character standing 3 and 4 units away.
        RockBoulder* b = Boulder(3, 4);
        tw.Step(10);
        const es::Vec3 top = Body(b)->position() + es::V3::up * RockBoulder::LIFT_HEIGHT;
        hero->transform()->position({0, top.y, 0});
        Use(b);
        EXPECT_EQ(RockBoulder::currentJediForce(), b);
        EXPECT_TRUE(Weightless(b));

        tw.StepSeconds(0.25f);
        EXPECT_GT(Body(b)->position().y, top.y - 0.25f) << "rising";
        tw.StepSeconds(0.3f);
        float shaken = 0;
        for (int i = 0; i < 50; ++i) { // to 1.38 s, in the shakes
            tw.Step();
            shaken = std::max(shaken, es::Distance(Body(b)->position(), top));
        }
        EXPECT_GT(shaken, 0.03f);
        EXPECT_LE(shaken, RockBoulder::SHAKE_STRENGTH + 1e-3f);
        EXPECT_TRUE(Weightless(b));

        ASSERT_TRUE(StepUntilThrowIsHooked(0.5f));
        EXPECT_FALSE(Weightless(b)) << "gravity is back for the throw";
        EXPECT_NEAR(es::Distance(Body(b)->position(), top), 0, 1e-3f) << "the shakes end where they began";
        const int shots = Played("ShootRock");
        hero->KeyShootProjectile(); // the throwing animation's key frame
        EXPECT_EQ(Played("ShootRock"), shots + 1);
        tw.Step(1);
        const float mass = Body(b)->mass();
        const es::Vec3 v = Body(b)->velocity();
        EXPECT_NEAR(v.x, c.impulse.x / mass, 0.01f * c.impulse.x / mass);
        EXPECT_NEAR(v.z, c.impulse.z / mass, 0.01f * c.impulse.z / mass);
        EXPECT_LT(v.y, 0.0f) << "nothing upwards, and falling";
        EXPECT_GT(es::Magnitude(Body(b)->angularVelocity()), 0.1f) << "pushed off centre, it spins";
        es::Destroy(b->gameObject());
        tw.StepSeconds(1.2f);
        EXPECT_EQ(RockBoulder::currentJediForce(), nullptr);
    }
}

TEST_F(RockBoulderTest, OneLiftAtATimeAndTheUseWhileItRunsIsSpent) {
    RockBoulder* a = Boulder(-2, 2);
    RockBoulder* b = Boulder(2, 2);
    tw.Step(10);
    const float restY = Body(b)->position().y;
    Use(a);
    tw.StepSeconds(1.0f);
    Use(b);
    EXPECT_EQ(RockBoulder::currentJediForce(), a);
    EXPECT_FALSE(Weightless(b));
    auto spB = pm->GetStoredPower(b);
    ASSERT_TRUE(spB);
    EXPECT_FLOAT_EQ(spB->fireCooldown, b->pfProjectile->fireRate) << "the use is charged all the same";

    ASSERT_TRUE(StepUntilThrowIsHooked(1.0f));
    hero->KeyShootProjectile();
    tw.StepSeconds(0.9f); // 2.4 s after the lift began
    Use(b);
    EXPECT_EQ(RockBoulder::currentJediForce(), a);
    EXPECT_FALSE(Weightless(b));
    EXPECT_NEAR(Body(b)->position().y, restY, 0.01f);

    tw.StepSeconds(0.2f); // past 2.5 s: released
    EXPECT_EQ(RockBoulder::currentJediForce(), nullptr);
    Use(b);
    EXPECT_EQ(RockBoulder::currentJediForce(), b);
    EXPECT_TRUE(Weightless(b));
}

// A boulder destroyed or deactivated in the middle of its lift (the level left, say) gives the lift
// back, drops the throw it hooked on its user and keeps no weightlessness: the next one rises.
TEST_F(RockBoulderTest, ABoulderGoneMidLiftLetsTheNextOneRise) {
    struct Case {
        const char* name;
        float at; // seconds into the lift
        bool destroy;
    };
    for (Case c :
         {Case{"destroyed while rising", 0.3f, true}, Case{"destroyed while its throw waits", 1.7f, true},
          Case{"deactivated while shaking", 0.8f, false},
          Case{"deactivated while its throw waits", 1.7f, false}}) {
        SCOPED_TRACE(c.name);
        RockBoulder* a = Boulder(-2, 2);
        RockBoulder* b = Boulder(2, 2);
        tw.Step(10);
        Use(a);
        tw.StepSeconds(c.at);
        EXPECT_EQ(RockBoulder::currentJediForce(), a);
        if (c.destroy)
            es::Destroy(a->gameObject());
        else
            a->gameObject()->SetActive(false);
        tw.Step(1);
        EXPECT_EQ(RockBoulder::currentJediForce(), nullptr);
        EXPECT_EQ(hero->onShootProjectile().ListenerCount(), 0);
        Use(b);
        EXPECT_EQ(RockBoulder::currentJediForce(), b);
        EXPECT_TRUE(Weightless(b));
        if (!c.destroy) {
            EXPECT_FALSE(Weightless(a)) << "it falls again once it is back";
            es::Destroy(a->gameObject());
        }
        es::Destroy(b->gameObject());
        tw.Step(1);
        EXPECT_EQ(RockBoulder::currentJediForce(), nullptr);
        pm->ClearPowers();
    }
}

} // namespace
