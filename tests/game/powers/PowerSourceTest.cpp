/*
 * Checks power sources from single calls up to a whole shot: element colours, the effects and
 * marker that follow a source's enabled and selected state, the stored effect on the hero, the
 * choice of projectile, and shipped content. Sources come from the SOURCE json, from MakeSource or
 * from prefabs, and the tests drive them directly or through the hero's PowerManager. The stored
 * effect is reached through the static StoredPowerAnimation::instanceFxStored rather than through
 * the source that made it.
 */
#include "PowersFixture.h"

#include "engine/particles/ParticleSystem.h"
#include "engine/render/Material.h"
#include "game/characters/PlaceHolder.h"
#include "game/powers/ReloadAnimation.h"
#include "game/powers/StoredPowerAnimation.h"
#include "game/powers/UpgradedProjectile.h"

using namespace Orvel;
using powers_test::PowersWorld;

namespace {

// Adds nothing to the fixture but a suite name; googletest builds a new fixture object, and so a
// new world, for each test.
class PowerSourceTest : public PowersWorld {};

TEST(PowerTypeColor, ElementsHaveTheirColoursAndTheRestIsWhite) {
    struct Case {
        PowerType type;
        es::Color color;
    };
    // Channels run from 0 to 1, so Thunder's green of 235 / 255 is about 0.92 and its blue of 4 /
    // 255 about 0.016. The last row casts a raw 9 to check that the white fallback takes a bare
    // number too.
    const Case cases[] = {
        {PowerType::Fire, {1, 0, 0, 1}},           {PowerType::Water, {0, 0, 1, 1}},
        {PowerType::Rock, {0.588f, 0.294f, 0, 1}}, {PowerType::Thunder, {1, 235.0f / 255, 4.0f / 255, 1}},
        {PowerType::None, {1, 1, 1, 1}},           {PowerType::All, {1, 1, 1, 1}},
        {static_cast<PowerType>(9), {1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        EXPECT_EQ(APowerSource::GetPowerTypeColor(c.type), c.color);
    }
    // EXPECT_STREQ compares the characters; EXPECT_EQ on C strings would compare addresses.
    EXPECT_STREQ(PowerTypeName(PowerType::Thunder), "Thunder");
}

// A source with two particle systems (one on a child) and a ground marker, from content.
constexpr const char* SOURCE = R"({"name": "Source", "components": [
    {"type": "Outline"}, {"type": "ParticleSystem", "looping": true}, {"type": "PowerSourceClassic", "powerType": "Water", "givenAmmos": 4,
     "pfProjectile": {"asset": "Powers/FireBall"}}],
  "children": [
    {"name": "Sparks", "components": [{"type": "ParticleSystem", "looping": true}]},
    {"name": "Marker", "components": [{"type": "PlaceHolder", "placeHolder": {"ref": "Marker/Empty"}, "plainPlaceHolder": {"ref": "Marker/Full"}}],
     "children": [{"name": "Empty", "components": [{"type": "SpriteRenderer"}]},
                  {"name": "Full", "components": [{"type": "SpriteRenderer"}]}]}]})";

TEST_F(PowerSourceTest, DisablingStopsTheEffectsAndHidesTheMarkerEnablingBringsThemBack) {
    auto t = MakeTemplate(SOURCE);
    es::GameObject* go = es::Instantiate(t->Root());
    auto* source = go->GetComponent<PowerSourceClassic>();
    ASSERT_TRUE(source);
    EXPECT_EQ(source->powerType, PowerType::Water);
    std::vector<es::ParticleSystem*> systems;
    go->GetComponentsInChildren(systems, true);
    // One system sits on the root and one on Sparks. The count is asserted because the loops below
    // would pass without checking anything on an empty list.
    ASSERT_EQ(systems.size(), 2u);
    es::GameObject* marker = go->ChildByName("Marker");
    tw.Step();
    for (auto* ps : systems)
        EXPECT_TRUE(ps->isEmitting());
    EXPECT_TRUE(marker->activeSelf());

    // No frame is stepped from here on, so both switches must take effect inside the enabled()
    // call itself.
    source->enabled(false);
    for (auto* ps : systems)
        EXPECT_FALSE(ps->isEmitting());
    EXPECT_FALSE(marker->activeSelf());

    source->enabled(true);
    for (auto* ps : systems)
        EXPECT_TRUE(ps->isEmitting());
    EXPECT_TRUE(marker->activeSelf());
}

TEST_F(PowerSourceTest, SelectionHighlightsAndFillsTheMarker) {
    auto t = MakeTemplate(SOURCE);
    es::GameObject* go = es::Instantiate(t->Root());
    auto* source = go->GetComponent<PowerSourceClassic>();
    auto* outline = go->GetComponent<es::Outline>();
    es::GameObject* empty = go->transform()->Find("Marker/Empty")->gameObject();
    es::GameObject* full = go->transform()->Find("Marker/Full")->gameObject();
    // The json sets neither the outline off nor Full inactive, and no frame has run, so this
    // resting state must come from instantiation.
    EXPECT_FALSE(outline->enabled());
    EXPECT_TRUE(empty->activeSelf());
    EXPECT_FALSE(full->activeSelf());

    source->Select();
    EXPECT_TRUE(outline->enabled());
    EXPECT_FALSE(empty->activeSelf());
    EXPECT_TRUE(full->activeSelf());

    source->Deselect();
    EXPECT_FALSE(outline->enabled());
    EXPECT_TRUE(empty->activeSelf());
    EXPECT_FALSE(full->activeSelf());
}

TEST_F(PowerSourceTest, ReloadAndEmptyNoticesCreateAndRemoveTheStoredEffect) {
    auto aura = MakeTemplate(R"({"name": "Aura"})");
    auto* source = MakeSource("Fire", PowerType::Fire, 3, {1, 0, 0}, MakeBallTemplate());
    auto* anim = source->gameObject()->AddComponent<StoredPowerAnimation>();
    // Set after the component was added, so the template has to be read at the reload, not when
    // the component is created.
    anim->pfFxStored = aura->Root();

    source->OnReload(hero);
    EXPECT_EQ(source->user.Get(), hero);
    // Fetched before the empty notice so that the same object can be examined after it.
    es::GameObject* fx = StoredPowerAnimation::instanceFxStored.Get();
    ASSERT_TRUE(fx);
    EXPECT_EQ(fx->transform()->parent(), hero->transform());
    // The effect hangs one unit above the hero's origin: a hero at (2, 0, 3) would have it at (2,
    // 1, 3).
    EXPECT_EQ(fx->transform()->position(), hero->transform()->position() + es::Vec3(0, 1, 0));

    source->OnAmmoEmpty();
    // Destruction is only marked here; the raw pointer is still readable because no frame has run
    // since.
    EXPECT_TRUE(fx->IsDestroying());

    // Without the companion the empty notice does nothing.
    auto* plain = MakeSource("Plain", PowerType::Rock, 3, {1, 0, 0}, nullptr);
    // This source has no projectile either, so neither notice may depend on one; the user is
    // recorded all the same.
    plain->OnReload(hero);
    plain->OnAmmoEmpty();
    EXPECT_EQ(plain->user.Get(), hero);
}

TEST_F(PowerSourceTest, UpgradedPowerFlagSwitchesTheProjectileForGoodAtTheFirstUse) {
    auto* normal = MakeBallTemplate(0.5f);
    auto* upgraded = MakeBallTemplate(0.25f);
    auto* source = MakeSource("Fire", PowerType::Fire, 10, {1, 0, 0}, normal);
    source->upgradeProjectil = upgraded;

    // Used directly, not through the manager, so no cooldown has to pass between the three uses.
    source->OnUse(hero);
    EXPECT_EQ(source->pfProjectile.Get(), normal);
    player->upgradePower = true;
    source->OnUse(hero);
    EXPECT_EQ(source->pfProjectile.Get(), upgraded);
    // The upgrade overwrites pfProjectile itself, so clearing the player's flag does not bring the
    // normal ball back.
    player->upgradePower = false;
    source->OnUse(hero);
    EXPECT_EQ(source->pfProjectile.Get(), upgraded);
}

TEST_F(PowerSourceTest, UpgradeListGivesTheEntryOfTheLevelOrTheLast) {
    auto* base = MakeBallTemplate();
    std::vector<es::Ref<AProjectile>> three{MakeBallTemplate(), MakeBallTemplate(), MakeBallTemplate()};
    auto* source = MakeSource("Fire", PowerType::Fire, 3, {1, 0, 0}, base);
    EXPECT_EQ(source->ChooseProjectile(), base); // no upgrade list

    auto* upgrades = source->gameObject()->AddComponent<UpgradedProjectile>();
    EXPECT_EQ(upgrades->GetProjectile(0), nullptr);
    // Once the component is present its answer counts even when its list is empty: the result is
    // null, not a fall back to base.
    EXPECT_EQ(source->ChooseProjectile(), nullptr);

    upgrades->projectiles = three;
    // Pairs of level and expected index. Levels past the end stay on the last entry: with three
    // projectiles, level 3 and level 7 both give index 2.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 2}, {7, 2}};
    for (auto [level, entry] : cases) {
        SCOPED_TRACE(level);
        EXPECT_EQ(upgrades->GetProjectile(level), three[static_cast<size_t>(entry)].Get());
    }
}

} // namespace

namespace {

TEST_F(PowerSourceTest, FireContentLoadsWithItsProjectilesAndEffects) {
    auto* source = es::Resources::LoadPrefab<PowerSourceClassic>("Powers/FireSource");
    ASSERT_TRUE(source);
    EXPECT_EQ(source->powerType, PowerType::Fire);
    EXPECT_GT(source->givenAmmos, 0);
    // The field holds the base projectile type; the cast gives null for an empty field or another
    // kind, and the assert then stops before the ball is read.
    auto* ball = dynamic_cast<FireBall*>(source->pfProjectile.Get());
    ASSERT_TRUE(ball);
    EXPECT_TRUE(ball->pfFxImpact);
    EXPECT_TRUE(ball->pfFxExtinguish);
    EXPECT_TRUE(source->GetComponent<ReloadAnimation>()->pfFxReload);
    EXPECT_TRUE(source->GetComponent<StoredPowerAnimation>()->pfFxStored);

    auto* weapon = es::Resources::LoadPrefab<PowerSourceClassic>("Powers/EnemyFireBallWeapon");
    ASSERT_TRUE(weapon);
    EXPECT_EQ(weapon->givenAmmos, PowerManager::INFINITE_AMMO);
    ASSERT_TRUE(weapon->pfProjectile);
    // fireRate is the wait charged after a use, so the larger number is the slower weapon.
    EXPECT_GT(weapon->pfProjectile->fireRate, ball->fireRate); // enemies fire slower

    for (const char* fx :
         {"Fx/Impact", "Fx/Extinguish", "Fx/Electrified", "Fx/FireReload", "Fx/FireStored"}) {
        SCOPED_TRACE(fx);
        auto* root = es::Resources::LoadPrefab<es::GameObject>(fx);
        ASSERT_TRUE(root);
        // The particle system must be on the prefab's root, as GetComponent does not look at
        // children.
        EXPECT_TRUE(root->GetComponent<es::ParticleSystem>());
    }
    for (const char* mat : {"Fx/Materials/Dead", "Fx/Materials/Burn", "Fx/Materials/FireBall"}) {
        SCOPED_TRACE(mat);
        EXPECT_TRUE(es::Resources::Load<es::Material>(mat));
    }

    // A placed source is a working one: stored and reloaded by the player's character.
    es::GameObject* go = es::Instantiate(source->gameObject());
    auto* placed = go->GetComponent<PowerSourceClassic>();
    pm->ReloadPowerSource(placed);
    EXPECT_EQ(placed->user.Get(), hero);
    ASSERT_TRUE(StoredPowerAnimation::instanceFxStored);
    EXPECT_EQ(StoredPowerAnimation::instanceFxStored->transform()->parent(), hero->transform());
    tw.StepSeconds(1);
    EXPECT_TRUE(pm->GetStoredPower(placed));
}

} // namespace

#include "game/characters/CloneCharacter.h"

namespace {

// A clone destroyed this frame is still in the player's list until the list is rebuilt: the shot
// skips it and every other clone still fires.
TEST_F(PowerSourceTest, AShotSkipsADestroyedCloneAndTheOthersStillFire) {
    std::vector<es::GameObject*> clones;
    for (int i = 0; i < 3; ++i) {
        es::GameObject* go = tw.Create("Clone" + std::to_string(i));
        // The clones stand at x = 2, 4 and 6, apart from one another.
        go->transform()->position({2.0f * static_cast<float>(i + 1), 0, 0});
        player->allClone.emplace_back(go->AddComponent<CloneCharacter>());
        clones.push_back(go);
    }
    auto* source = MakeSource("Fire", PowerType::Fire, 5, {0, 0, 0}, MakeBallTemplate());
    pm->AddPowerSource(source);
    // The use comes while all three clones live and the shot only after one is gone, so the loss
    // falls between the two.
    pm->UsePowerSource(source);
    es::Destroy(clones[1]);
    tw.Step(); // the clone is gone, its handle in the list reads as empty
    // The entry must still be in the list but empty; had the list been rebuilt, index 1 would hold
    // a live clone and the case would not be tested.
    ASSERT_FALSE(player->allClone[1]);
    // Called by hand in place of the throwing animation's key frame.
    hero->KeyShootProjectile();
    std::vector<FireBall*> balls;
    game->trash->GetComponentsInChildren(balls, false);
    // A loop that stopped at the empty entry would give 2, the hero's ball and the first clone's.
    EXPECT_EQ(balls.size(), 3u) << "the hero's ball and the two live clones'";
}

} // namespace
