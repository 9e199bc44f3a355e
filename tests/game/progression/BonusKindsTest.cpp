/*
 * Runs single bonus kinds in the headless game at level 3 by calling Activate and Deactivate
 * directly, then reads the effect from the world, the character or the player's flags. Kinds come
 * from the module by key; only the second metal wall bonus is built by hand. What Deactivate
 * leaves behind differs: whirlwinds, wall and clones are marked for destruction, the pet is merely
 * hidden, and a power source that has already switched keeps its upgraded projectile. Checks on
 * destroyed objects come before the next step, while the raw pointers can still be read.
 */
#include "engine/core/World.h"
#include "game/characters/CloneCharacter.h"
#include "game/characters/MetalWall.h"
#include "game/characters/Pet.h"
#include "game/powers/APowerSource.h"
#include "game/powers/PowerManager.h"
#include "game/powers/Tornado.h"
#include "game/progression/AllElementBonus.h"
#include "game/progression/BonusMetalElement.h"
#include "game/progression/BonusPet.h"
#include "game/progression/BonusTornado.h"
#include "game/progression/CloneBonus.h"
#include "tests/game/progression/ProgressionFixture.h"

namespace progression_test {
namespace {

// Tolerance for positions and offsets; the wall's rotation has its own.
constexpr float EPS = 1e-3f;

// Every test gets a fresh start of level 3, and the helpers rely on the module and character that
// this start provides.
class BonusKindsTest : public ProgressionTest {
protected:
    void SetUp() override { Begin(3); }
    void TearDown() override {
        // The wall reference is static, so it would outlast this test's game. Clearing it before
        // the base teardown keeps the next test from starting with a wall of a finished world.
        BonusMetalElement::instanceWall = nullptr;
        ProgressionTest::TearDown();
    }
    // A kind made in the test, on its own object under the bonus module.
    template <class T> T* Make(const std::string& key) {
        // The key is set only after AddComponent returns, and the prefab fields stay unset: the
        // caller has to fill them before activating the kind.
        es::GameObject* go = tw->Create(key, module->transform());
        T* kind = go->AddComponent<T>();
        kind->key = key;
        return kind;
    }
    // Read afresh at each call, so expected positions follow the character if it has moved.
    es::Vec3 At() const { return character()->transform()->position(); }
    static bool Alive(es::GameObject* go) { return go && !go->IsDestroying(); }
};

TEST_F(BonusKindsTest, TwoWhirlwindsCircleTheCharacterOnOppositeSidesUntilDeactivated) {
    auto* kind = dynamic_cast<BonusTornado*>(Find("Tornado"));
    ASSERT_NE(kind, nullptr);
    kind->Activate();
    Tornado* a = kind->tornadoInstance1();
    Tornado* b = kind->tornadoInstance2();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->transform()->parent(), &*game()->trash);
    EXPECT_EQ(a->tRotateAround.Get(), character()->transform());
    // Both offsets are taken before any step, so neither whirlwind has begun to circle. With a
    // radius r the pivots lie at z = +r and z = -r from the character, which is 2r apart.
    es::Vec3 da = a->tPivot->position() - At(), db = b->tPivot->position() - At();
    EXPECT_NEAR(da.z, a->rotationRadius, EPS);
    EXPECT_NEAR(db.z, -b->rotationRadius, EPS);
    kind->Deactivate();
    EXPECT_TRUE(a->gameObject()->IsDestroying());
    EXPECT_TRUE(b->gameObject()->IsDestroying());
}

TEST_F(BonusKindsTest, EveryElementAtOnceHidesTheButtonsAndComesBackAfterTheLastPower) {
    Bonus* kind = Find("Elements");
    ASSERT_NE(kind, nullptr);
    kind->Activate();
    EXPECT_EQ(character()->currentPower, PowerType::All);
    EXPECT_FALSE(game()->menuGame->ButtonPower->activeSelf());
    game()->state(States::Playing);
    // The bonus holds for the whole level: the powers cleared by a jump leave every element on.
    kind->Activate();
    character()->powerManager()->ClearPowers();
    EXPECT_EQ(character()->currentPower, PowerType::All);
    // Deactivating takes the elements away at once. The ClearPowers call further down then proves
    // that a clear no longer brings All back.
    kind->Deactivate();
    EXPECT_EQ(character()->currentPower, PowerType::None);
    EXPECT_TRUE(game()->menuGame->ButtonPower->activeSelf());
    character()->powerManager()->ClearPowers();
    EXPECT_EQ(character()->currentPower, PowerType::None);
}

// While the flag is on, a source's first use switches it to its upgraded projectile for good.
TEST_F(BonusKindsTest, UpgradedPowersSwitchASourceAtItsNextUse) {
    Bonus* kind = Find("Upgrade");
    ASSERT_NE(kind, nullptr);
    APowerSource* fire = game()->map()->PowerOnMap[0].source.Get();
    ASSERT_NE(fire, nullptr);
    ASSERT_NE(fire->upgradeProjectil, nullptr);
    AProjectile* normal = fire->pfProjectile.Get();
    // Puts the flag in a known off state, so the first use gives a baseline: the source must keep
    // its normal projectile.
    kind->Deactivate();
    fire->OnUse(character());
    EXPECT_EQ(fire->pfProjectile.Get(), normal);
    kind->Activate();
    EXPECT_TRUE(OvBehaviour::PLAYER->upgradePower);
    // Activate raises only the player's flag; the swap of pfProjectile happens inside OnUse, so
    // the source has to be used once more.
    fire->OnUse(character());
    EXPECT_EQ(fire->pfProjectile.Get(), fire->upgradeProjectil.Get());
    kind->Deactivate();
    EXPECT_FALSE(OvBehaviour::PLAYER->upgradePower);
    EXPECT_EQ(fire->pfProjectile.Get(), fire->upgradeProjectil.Get()) << "for the rest of the source's life";
}

// The fire skill picks the level's fire ball, the last one beyond the list; the upgraded-power
// bonus changes the source's pace, not that choice.
TEST_F(BonusKindsTest, TheFireSkillPicksABiggerBall) {
    APowerSource* fire = game()->map()->PowerOnMap[0].source.Get();
    ASSERT_NE(fire, nullptr);
    std::vector<std::string> names;
    // Levels 0, 1 and 2 each pick their own ball; 5 lies past the end of the list and is held at
    // the last one, FireBall2.
    for (int level : {0, 1, 2, 5}) {
        OvBehaviour::DATAMANAGER->SetSkillLevel("Fire", level);
        names.push_back(fire->ChooseProjectile()->gameObject()->name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"FireBall", "FireBall1", "FireBall2", "FireBall2"}));
    // The fire skill is still at 5 from the loop, so FireBall2 remains the expected choice after
    // the upgrade. A lower fireRate means a shorter wait between balls.
    Find("Upgrade")->Activate();
    fire->OnUse(character());
    EXPECT_LT(fire->pfProjectile->fireRate, 0.6f) << "the upgraded ball comes faster";
    EXPECT_EQ(fire->ChooseProjectile()->gameObject()->name, "FireBall2");
}

// The pet is made once per level build, shown again at each activation, hidden when deactivated;
// a rebuilt level takes it, and the next activation makes a new one.
TEST_F(BonusKindsTest, ThePetIsReusedUntilTheLevelIsRebuilt) {
    auto* kind = dynamic_cast<BonusPet*>(Find("Pet"));
    ASSERT_NE(kind, nullptr);
    kind->Activate();
    es::GameObject* pet = kind->instance();
    ASSERT_NE(pet, nullptr);
    EXPECT_NE(pet->GetComponent<Pet>(), nullptr) << "the companion of the scene's pet template";
    EXPECT_EQ(pet->transform()->parent(), game()->map()->transform());
    // Holds right after Activate, with no step in between that could let the pet move away from
    // its starting offset.
    EXPECT_NEAR(es::Distance(pet->transform()->position(), At() + BonusPet::OFFSET), 0, EPS);
    kind->Deactivate();
    EXPECT_FALSE(pet->activeSelf());
    kind->Activate();
    EXPECT_EQ(kind->instance(), pet);
    EXPECT_TRUE(pet->activeSelf());
    game()->state(States::Playing);
    game()->state(States::Lose);
    Step();
    game()->state(States::Home); // the retry rebuilds the level
    Step(2);
    kind->Activate();
    ASSERT_NE(kind->instance(), nullptr);
    // The old pet went with the old level, so its pointer serves only as an address to compare and
    // must not be dereferenced here.
    EXPECT_NE(kind->instance(), pet);
    EXPECT_EQ(kind->instance()->transform()->parent(), game()->map()->transform());
}

// One wall in the whole game, whichever bonus object placed it.
TEST_F(BonusKindsTest, OneMetalWallAtATimeTurnedAboutTheRightAxis) {
    auto* first = dynamic_cast<BonusMetalElement*>(Find("Metal"));
    ASSERT_NE(first, nullptr);
    auto* second = Make<BonusMetalElement>("Metal2");
    // A kind made by hand has no wall prefab, so it borrows the one from the scene's bonus.
    second->prefabMetalWall = first->prefabMetalWall;
    first->Activate();
    es::GameObject* wall = BonusMetalElement::instanceWall.Get();
    ASSERT_NE(wall, nullptr);
    EXPECT_NE(wall->GetComponent<MetalWall>(), nullptr);
    EXPECT_EQ(wall->transform()->parent(), game()->map()->transform());
    EXPECT_NEAR(es::Distance(wall->transform()->position(), At()), 0, EPS);
    EXPECT_NEAR(es::Q::Angle(wall->transform()->rotation(), es::Q::Euler(90, 0, 0)), 0, 0.01f);
    // The second bonus removes the wall placed by the first and puts its own in the shared
    // reference. The old wall is only marked at this point, so its address still differs from the
    // replacement's.
    second->Activate();
    EXPECT_TRUE(wall->IsDestroying());
    es::GameObject* replacement = BonusMetalElement::instanceWall.Get();
    EXPECT_NE(replacement, wall);
    // Called on the bonus that did not place the current wall: Deactivate works on the shared
    // reference, not on a wall of its own.
    first->Deactivate();
    EXPECT_TRUE(replacement->IsDestroying());
}

// Each level start with the bonus active: the old clones go, two new ones come.
TEST_F(BonusKindsTest, TwoClonesAtEachLevelStart) {
    auto* kind = dynamic_cast<CloneBonus*>(Find("Clones"));
    ASSERT_NE(kind, nullptr);
    // The cast is to a reference, so a player of another type throws std::bad_cast instead of
    // yielding null.
    ASSERT_NE(dynamic_cast<Player&>(*OvBehaviour::PLAYER).prefabClone, nullptr)
        << "the scene's clone template";
    // The second round is the real check: had Deactivate left the old pair in the list, its size
    // would be 4 instead of 2.
    for (int start = 0; start < 2; ++start) {
        kind->Deactivate();
        kind->Activate();
        auto& clones = OvBehaviour::PLAYER->allClone;
        ASSERT_EQ(clones.size(), 2u);
        EXPECT_EQ(clones[0]->offset(), CloneBonus::OFFSETS[0]);
        EXPECT_EQ(clones[1]->offset(), CloneBonus::OFFSETS[1]);
    }
    // Deactivate empties allClone, so the objects are noted first; otherwise there would be
    // nothing left to check for destruction.
    std::vector<es::GameObject*> made;
    for (auto& c : OvBehaviour::PLAYER->allClone)
        made.push_back(c->gameObject());
    kind->Deactivate();
    EXPECT_TRUE(OvBehaviour::PLAYER->allClone.empty());
    for (es::GameObject* go : made)
        EXPECT_TRUE(go->IsDestroying());
}

} // namespace
} // namespace progression_test
