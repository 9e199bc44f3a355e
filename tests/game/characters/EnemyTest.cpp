// How an enemy attacks on its rhythm, dies once aloud and burns.
#include "CharactersFixture.h"
#include "TestPowers.h"

namespace chars_test {
namespace {

// Runs an enemy with a weapon that counts its uses, to check the rhythm of its attacks and what
// its death and burning leave behind. MakeEnemy hands the weapon over before the enemy wakes, and
// Activate then starts the attacks. The attack tests put the game into play first, because attacks
// depend on that state; the tests of death and burning do without it. Steps are measured against
// the interval the enemy itself reports, so the tests hold for whatever value it has.
class EnemyTest : public CharactersTest {
protected:
    // An enemy carrying a counting source whose projectile fires every `fireRate` seconds.
    Enemy* MakeEnemy(float fireRate) {
        es::GameObject* pf = tw->Create("Projectile");
        // Stays inactive because it serves as a template: the source needs it for its fire rate,
        // not as a projectile in the world.
        pf->SetActive(false);
        auto* projectile = pf->AddComponent<TestProjectile>();
        projectile->fireRate = fireRate;
        return MakeFigure<Enemy>("Enemy", {0, 0, 0}, [&](Enemy& e) {
            e.attackSpeed = 2;
            e.gameObject()->tag = "EnemyKiller";
            es::GameObject* weapon = tw->Create("Weapon", e.transform());
            source = weapon->AddComponent<CountingSource>();
            source->powerType = PowerType::Fire;
            // Endless ammunition keeps the count of uses a matter of timing alone.
            source->givenAmmos = PowerManager::INFINITE_AMMO;
            source->pfProjectile = projectile;
            e.enemyPower = source;
        });
    }
    CountingSource* source = nullptr;
};

TEST_F(EnemyTest, AttacksAtOnceAndThenOnAFixedIntervalOfThreeToFiveSeconds) {
    SetPlaying();
    Enemy* enemy = MakeEnemy(0);
    enemy->Activate();
    const float interval = enemy->attackInterval();
    EXPECT_GE(interval, 3.0f);
    EXPECT_LE(interval, 5.0f);
    tw->Step(2);
    EXPECT_EQ(source->uses, 1) << "the first attempt comes at once";
    // With an interval of 4 s, attacks are due at about 0, 4 and 8 s. The counts are read at about
    // 3.8, 4.1 and 8.1 s, just before the second attack and just after the second and third.
    tw->StepSeconds(interval - 0.2f);
    EXPECT_EQ(source->uses, 1);
    tw->StepSeconds(0.3f);
    EXPECT_EQ(source->uses, 2);
    tw->StepSeconds(interval);
    EXPECT_EQ(source->uses, 3);
}

TEST_F(EnemyTest, TheFirstAttemptFiresOnlyOnceTheProjectilesFireRateHasPassed) {
    SetPlaying();
    Enemy* enemy = MakeEnemy(1);
    enemy->Activate();
    // Half of the 1 s fire rate has passed, so nothing may have been fired yet. By the next
    // reading, 3.5 to 5.5 s after the start, exactly one use is expected.
    tw->StepSeconds(0.5f);
    EXPECT_EQ(source->uses, 0);
    tw->StepSeconds(enemy->attackInterval());
    EXPECT_EQ(source->uses, 1);
}

TEST_F(EnemyTest, AttacksStopOnceTheLevelIsNoLongerPlayed) {
    SetPlaying();
    Enemy* enemy = MakeEnemy(0);
    enemy->Activate();
    tw->Step(2);
    ASSERT_EQ(source->uses, 1);
    game->state(Game::States::Lose);
    // At most 5 s lie between attacks, so 20 s would hold at least four more if they went on.
    tw->StepSeconds(20);
    EXPECT_EQ(source->uses, 1) << "nothing is fired under the lose screen";
}

TEST_F(EnemyTest, AKillingHitIsHeardAsTheDeathCryAlone) {
    Enemy* enemy = MakeEnemy(0);
    enemy->hps = 2;
    enemy->DamageFrom({1, 0, 0});
    EXPECT_EQ(SoundRequests("Hit"), 1) << "a hit that leaves it standing";
    // Waits out the invulnerability after the first hit; otherwise the second would be ignored and
    // the enemy would live.
    tw->StepSeconds(0.6f);
    enemy->DamageFrom({1, 0, 0});
    EXPECT_EQ(SoundRequests("Hit"), 1);
    EXPECT_EQ(SoundRequests("VoiceDeath"), 1);
}

TEST_F(EnemyTest, AnEnemyKilledTwiceCriesOutOnceAndIsGoneTwoSecondsLater) {
    Enemy* enemy = MakeEnemy(0);
    enemy->Activate();
    // The enemy and its weapon are destroyed while the test runs. A Ref turns false when its
    // object goes, whereas the raw pointers must not be used after that.
    es::Ref<Enemy> ref = enemy;
    es::Ref<CountingSource> weapon = source;
    enemy->Die();
    enemy->Die();
    EXPECT_EQ(SoundRequests("VoiceDeath"), 1);
    EXPECT_EQ(SoundRequests("Hit"), 0) << "a death is heard alone";
    EXPECT_EQ(enemy->transform()->parent(), game->trash.Get()) << "out of the map at once";
    EXPECT_FALSE(enemy->IsInvoking("UsePower")) << "no attack after death";

    // Die was called at 0 s, so the readings at 1.9 and 2.1 s enclose the two seconds. The weapon
    // has to be gone by the first, while the enemy itself remains until the second.
    tw->StepSeconds(1.9f);
    EXPECT_FALSE(weapon) << "its weapon is destroyed";
    ASSERT_TRUE(ref);
    tw->StepSeconds(0.2f);
    EXPECT_FALSE(ref);
}

TEST_F(EnemyTest, ABurningEnemyEndsBlackAndDissolved) {
    Enemy* enemy = MakeEnemy(0);
    // The fixture sets only matDead, so the burn material is supplied here, before Burn is called.
    enemy->matBurn = std::make_shared<es::Material>("Lit");
    enemy->Burn();
    es::MeshRenderer* limb = enemy->GetComponentInChildren<es::MeshRenderer>();
    // The two effects end at different times: at 1 s the limb is fully black but not yet fully
    // dissolved, and by 1.8 s the dissolve has reached 1.
    tw->StepSeconds(1.0f);
    EXPECT_EQ(limb->material()->color(), es::Color::Black());
    EXPECT_LT(limb->material()->GetFloat("_Dissolve"), 1.0f);
    tw->StepSeconds(0.8f);
    EXPECT_FLOAT_EQ(limb->material()->GetFloat("_Dissolve"), 1.0f);
}

} // namespace
} // namespace chars_test
