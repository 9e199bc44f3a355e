// The continuous powers: the flame thrower and water cannon (PowerSourceSwitch) and the lightning
// ball (PowerLighSwitch): their timed ammunition charge, their end, the water effect's shrinking and
// the thunder speed boost; and a source handed over from its hidden place in the level.
#include "PowersFixture.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"
#include "game/characters/ACharacterController.h"
#include "game/frame/DataManager.h"
#include "game/powers/AParticleProjectile.h"
#include "game/powers/LightingBall.h"
#include "game/powers/PowerLighSwitch.h"
#include "game/powers/PowerSourceSwitch.h"
#include "game/powers/StoredPowerAnimation.h"
#include "game/powers/UpgradedProjectile.h"
#include "game/services/OvManager.h"
#include "game/services/SoundManager.h"

using namespace Orvel;

namespace {

class JetPowerTest : public powers_test::PowersWorld {
protected:
    es::AudioEngine audio{{.headless = true}};

    // A particle jet template of `type` firing every `fireRate` seconds.
    AProjectile* JetTemplate(float fireRate, PowerType type = PowerType::Fire) {
        auto t = MakeTemplate(R"({"name": "Jet", "components": [
            {"type": "ParticleSystem", "startLifetime": 0.4, "emission": {"rateOverTime": 20}},
            {"type": "AParticleProjectile", "powerType": ")" +
                              std::string(PowerTypeName(type)) + R"(", "fireRate": )" +
                              std::to_string(fireRate) + "}]}");
        return t->Get<AProjectile>();
    }
    AProjectile* BallTemplate(float fireRate) {
        auto t = MakeTemplate(R"({"name": "Ball", "tag": "ElectricBall", "components": [
            {"type": "SphereCollider", "isTrigger": true, "radius": 1.2},
            {"type": "LightingBall", "powerType": "Thunder", "fireRate": )" +
                              std::to_string(fireRate) + "}]}");
        return t->Get<AProjectile>();
    }
    template <class Kind> Kind* MakeJetSource(PowerType type, int ammos, AProjectile* projectile) {
        es::GameObject* go = tw.Create("JetSource");
        go->AddComponent<es::Outline>();
        auto* s = go->AddComponent<Kind>();
        s->powerType = type;
        s->givenAmmos = ammos;
        s->pfProjectile = projectile;
        return s;
    }
    // Keeps using the closest stored power every frame, as the player's character does in play.
    void UseFor(float seconds) {
        for (float t = 0; t < seconds; t += 1.0f / 60) {
            auto sp = pm->GetClosestStoredPower(pm->storedPowers(), hero->transform()->position());
            pm->UsePowerSource(sp ? sp->powerSource.Get() : nullptr);
            tw.Step();
        }
    }
    int Plays(const std::string& clip) const {
        int n = 0;
        for (auto& r : audio.Record())
            n += r.clip == clip;
        return n;
    }
};

TEST_F(JetPowerTest, AFlameJetChargesTwoUnitsPerPeriodAndGoesOffWithItsLoopPaused) {
    auto* source = MakeJetSource<PowerSourceSwitch>(PowerType::Fire, 10, JetTemplate(0.2f));
    pm->ReloadPowerSource(source);
    auto sp = pm->GetStoredPower(source);

    pm->UsePowerSource(source);
    ASSERT_TRUE(source->projectileInstance()) << "the first use makes the jet";
    EXPECT_EQ(source->projectileInstance()->transform()->parent(), hero->transform());
    EXPECT_EQ(source->projectileInstance()->gameObject()->layer, hero->gameObject()->layer);
    EXPECT_EQ(sp->ammos, 9);
    EXPECT_EQ(Plays("FlamethrowerLoop"), 1);
    tw.Step();
    EXPECT_EQ(sp->ammos, 8) << "the first timed charge comes in the frame after the jet appears";

    // Then two units every period, 0.2 s rounded up to whole frames (13 at 60 per second): the 8
    // left last four periods, where one unit per period would last twice as long.
    float seconds = 0;
    while (pm->GetStoredPower(source) && seconds < 2) {
        UseFor(1.0f / 60);
        seconds += 1.0f / 60;
    }
    EXPECT_GT(seconds, 0.75f);
    EXPECT_LT(seconds, 1.0f);
    EXPECT_FALSE(pm->GetStoredPower(source));
    EXPECT_TRUE(source->projectileInstance()->gameObject()->IsDestroying() ||
                !source->projectileInstance()->GetComponent<es::ParticleSystem>()->isEmitting())
        << "the jet stops emitting and fades";
    es::VoiceId loop = OvBehaviour::OVMANAGER->soundManager->LoopVoice("FlamethrowerLoop");
    EXPECT_TRUE(audio.IsPaused(loop));
    tw.StepSeconds(0.6f);
    EXPECT_FALSE(source->projectileInstance()) << "gone once its last particles died";
}

TEST_F(JetPowerTest, TheWaterOverTheFigureShrinksAsTheWaterRunsOut) {
    auto* source =
        MakeJetSource<PowerSourceSwitch>(PowerType::Water, 10, JetTemplate(0.5f, PowerType::Water));
    auto* stored = source->gameObject()->AddComponent<StoredPowerAnimation>();
    stored->pfFxStored = MakeTemplate(R"({"name": "WaterStored"})")->Root();
    pm->ReloadPowerSource(source);
    ASSERT_TRUE(StoredPowerAnimation::instanceFxStored);
    pm->UsePowerSource(source); // 9 left
    EXPECT_EQ(Plays("Watercanon"), 1);
    tw.Step(); // the first timed charge: 8 left
    EXPECT_NEAR(StoredPowerAnimation::instanceFxStored->transform()->localScale().x, 0.8f * 8 / 10, 1e-5f);
}

TEST_F(JetPowerTest, TheLightningBallSpeedsItsUserByTheThunderLevelAndOneBallIsEnough) {
    struct Case {
        int level;
        bool upgrades;
        float factor;
    };
    for (const Case c : {Case{0, true, 1.0f}, Case{4, true, 3.0f}, Case{4, false, 1.0f}}) {
        SCOPED_TRACE(c.level);
        OvBehaviour::DATAMANAGER->SetSkillLevel("Thunder", c.level);
        auto* source = MakeJetSource<PowerLighSwitch>(PowerType::Thunder, 5, BallTemplate(0.5f));
        if (c.upgrades)
            source->gameObject()->AddComponent<UpgradedProjectile>()->projectiles = {source->pfProjectile};
        ACharacterController* controller = hero->controller().Get();
        const float speed = controller->movementSpeed;
        pm->ReloadPowerSource(source);
        pm->UsePowerSource(source);
        ASSERT_TRUE(source->projectileInstance());
        EXPECT_FLOAT_EQ(controller->movementSpeed, speed * c.factor);
        EXPECT_EQ(Plays("ElectricityZapLoop"), 1);

        // A second lightning source adds no second ball.
        auto* other = MakeJetSource<PowerLighSwitch>(PowerType::Thunder, 5, BallTemplate(0.5f));
        pm->ReloadPowerSource(other);
        pm->UsePowerSource(other);
        EXPECT_FALSE(other->projectileInstance());

        pm->ClearPowers();
        EXPECT_FLOAT_EQ(controller->movementSpeed, speed) << "running empty restores the speed";
        tw.Step(2);
        EXPECT_EQ(hero->GetComponentInChildren<LightingBall>(), nullptr);
        es::Destroy(source->gameObject());
        es::Destroy(other->gameObject());
        tw.Step();
        audio.ClearRecord();
    }
}

TEST_F(JetPowerTest, AnEndlessLightningSourceKeepsItsBall) {
    auto* source =
        MakeJetSource<PowerLighSwitch>(PowerType::Thunder, PowerManager::INFINITE_AMMO, BallTemplate(0.2f));
    pm->ReloadPowerSource(source);
    UseFor(3);
    EXPECT_TRUE(source->projectileInstance());
    ASSERT_TRUE(pm->GetStoredPower(source));
    EXPECT_EQ(pm->GetStoredPower(source)->ammos, PowerManager::INFINITE_AMMO);
}

// A source that an element button hands over waits hidden (inactive) in its level: its delayed
// shot sound and its jet's timer must still run, carried by the user.
TEST_F(JetPowerTest, AHiddenSourceStillSoundsItsShotAndRunsItsJetDry) {
    auto* classic = MakeSource("Hidden", PowerType::Fire, 3, {0, 0, 0}, MakeBallTemplate());
    classic->gameObject()->SetActive(false);
    pm->AddPowerSource(classic);
    pm->UsePowerSource(classic);
    tw.StepSeconds(0.4f);
    EXPECT_EQ(Plays("Fireball"), 1);

    auto* jet = MakeJetSource<PowerSourceSwitch>(PowerType::Water, 6, JetTemplate(0.2f, PowerType::Water));
    jet->gameObject()->SetActive(false);
    pm->ClearPowers();
    pm->AddPowerSource(jet);
    pm->UsePowerSource(jet);
    ASSERT_TRUE(jet->projectileInstance());
    tw.StepSeconds(2); // no more uses: the timer alone empties it
    EXPECT_FALSE(pm->GetStoredPower(jet));
    EXPECT_FALSE(jet->gameObject()->activeSelf()) << "the source itself stays hidden";
}

} // namespace
