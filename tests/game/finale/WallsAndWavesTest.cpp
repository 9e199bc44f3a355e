/*
 * Breaks the finale's end walls in three ways: directly, with a thrown projectile and with a train
 * of energy waves. Each test begins the finale, sometimes adds a wall or a boss of its own under
 * the level, sets something moving along z and steps the clock by spans worked out from distance
 * and speed. The walls met on the way stand at z 30, 34 and 38. The projectile and the wave choose
 * what they break by tag, the first by the exact tag and the second by a part of it, and the extra
 * walls are there to tell these rules apart.
 */
#include "tests/game/finale/FinaleFixture.h"

#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Text.h"
#include "game/characters/Boss.h"
#include "game/finale/EnergyWave.h"
#include "game/frame/DataManager.h"
#include "game/powers/APowerSource.h"

using namespace finale_test;

namespace {

// Red, green and blue must agree within 1e-4; alpha is not compared, so two colours that differ
// only there pass.
void ExpectColour(es::Color got, es::Color want) {
    EXPECT_NEAR(got.r, want.r, 1e-4f);
    EXPECT_NEAR(got.g, want.g, 1e-4f);
    EXPECT_NEAR(got.b, want.b, 1e-4f);
}

class WallsAndWavesTest : public FinaleTest {
protected:
    // An end wall from the real template below the level at `z`, with its own tag.
    Wall_End* ExtraWall(float z, const std::string& tag) {
        auto* pf = es::Resources::LoadPrefab<es::GameObject>("Finale/WallEnd");
        es::GameObject* wall = es::Instantiate(pf, es::Vec3(0, 0, z), es::Q::identity, map->transform());
        // The tests pass "WallEndBig", which contains "WallEnd" without being equal to it, so an
        // exact match and a substring match give different results for this wall.
        wall->tag = tag;
        return wall->GetComponent<Wall_End>();
    }
};

TEST_F(WallsAndWavesTest, WallsAreNumberedAndColouredAlongTheGradient) {
    Begin(true);
    for (int id = 1; id <= 3; ++id) {
        auto* wall = Wall(id)->GetComponent<Wall_End>();
        // The steps are 1/3, 2/3 and 1, from dark grey to white. The cast matters: in whole
        // numbers, 1 / 3 and 2 / 3 would both be 0.
        float at = static_cast<float>(id) / 3;
        ExpectColour(wall->_color, {at, at, at, 1});
        ExpectColour(wall->_render->material()->color(), {at, at, at, 1});
        EXPECT_EQ(wall->_text->text, "X" + std::to_string(id));
    }
}

TEST_F(WallsAndWavesTest, AShatteredWallHidesAndBurstsForwardInItsColour) {
    Begin(true);
    auto* wall = Wall(2)->GetComponent<Wall_End>();
    wall->DestroyWall();
    EXPECT_FALSE(wall->GetComponent<es::BoxCollider>()->enabled());
    EXPECT_FALSE(wall->_render->gameObject()->activeSelf());
    EXPECT_FALSE(wall->_text->gameObject()->activeSelf());
    // The pieces are a separate instance under the level and not under the wall, whose own
    // renderer and text have just been switched off.
    es::Transform* pieces = map->transform()->Find("WallEndPieces(Clone)");
    ASSERT_NE(pieces, nullptr) << "the shattered copy lies under the level";
    EXPECT_NEAR(pieces->position().z, Wall(2)->position().z, 1e-4f);
    std::vector<es::MeshRenderer*> renderers;
    pieces->GetComponentsInChildren(renderers, true);
    ASSERT_FALSE(renderers.empty());
    for (auto* r : renderers)
        ExpectColour(r->material()->color(), wall->_color);
    tw->StepSeconds(0.2f);
    std::vector<es::Rigidbody*> bodies;
    pieces->GetComponentsInChildren(bodies, true);
    for (auto* rb : bodies)
        EXPECT_GT(rb->velocity().z, 5.0f) << "pushed along world forward";
    // This is 0.2 + 2.4 = 2.6 s after the break. By then the pieces have shrunk to a scale of
    // 0.005, small but not zero.
    tw->StepSeconds(2.4f);
    for (auto* rb : bodies)
        EXPECT_NEAR(rb->transform()->localScale().x, 0.005f, 1e-4f);
    // An empty record is turned into "" so that the check fails cleanly; back() on an empty list
    // would be undefined.
    EXPECT_EQ(audio.Record().empty() ? "" : audio.Record().back().clip, "WallBreak");
}

TEST_F(WallsAndWavesTest, TheProjectileIgnoresALongerTagAndTopplesNothingElse) {
    Begin(true);
    // At z 26 the decoy stands in front of the first wall at 30, so the projectile has to pass it
    // before it can hit anything that counts.
    Wall_End* decoy = ExtraWall(26, "WallEndBig");
    PlayToSpots();
    Press(end->SpotElement(0));
    tw->StepSeconds(0.4f);
    Press(WrongFor(1));
    // The first 2.05 s are the wait before the throw, as in the boss test below. The last second
    // is ample for a flight that covers 4 units in 0.1 s.
    tw->StepSeconds(1.05f + 1.0f + 1.0f);
    EXPECT_EQ(game->state(), Game::States::Win);
    EXPECT_FALSE(decoy->Broken()) << "only the exact tag counts for the projectile";
    EXPECT_EQ(BrokenWalls(), 1);
    test::ExpectNoFailedCalls();
}

TEST_F(WallsAndWavesTest, AProjectilePassingTheBossTopplesItAndFliesOnToTheWalls) {
    Begin(true);
    es::GameObject* boss = tw->Create("Boss", map->transform());
    boss->tag = "Boss";
    boss->transform()->position({0, 0, 26});
    auto* box = boss->AddComponent<es::BoxCollider>();
    box->size({2, 4, 2});
    auto* animator = boss->AddComponent<es::Animator>();
    boss->AddComponent<Boss>();
    es::GameObject* body = tw->Create("Body", boss->transform());
    auto* rb = body->AddComponent<es::Rigidbody>();
    // Without gravity, the body's speed comes from the push alone.
    rb->useGravity(false);
    PlayToSpots();
    Press(WrongFor(0));
    tw->StepSeconds(1.05f + 1.0f + 0.12f); // thrown; 4 units to the boss take 0.1 s
    EXPECT_EQ(boss->GetComponent<es::BoxCollider>(), nullptr) << "its box collider is gone";
    EXPECT_FALSE(animator->enabled()) << "the boss falls as a ragdoll";
    EXPECT_GT(rb->velocity().z, 0.0f) << "pushed along world forward";
    // The boss was checked 0.12 s into the flight. Another 0.5 s is far more than the few units
    // left to z 30 need, so the win shows that the hit did not stop the projectile.
    tw->StepSeconds(0.5f);
    EXPECT_EQ(game->state(), Game::States::Win) << "the projectile flew on to the first wall";
    test::ExpectNoFailedCalls();
}

// The energy wave, given Fire at skill level 2 and Water at 0: 3 fire-coloured then 1 water-coloured
// wave objects, 10 units apart and 0.1 s apart; carried through four walls (the last tagged only
// with a longer name), it spends one per wall and wins on the fourth.
TEST_F(WallsAndWavesTest, TheWaveTrainSpendsOneWavePerWallAndWinsOnTheLast) {
    Begin(true);
    // The choice of powers is skipped here, so play is started by hand; a win is accepted only
    // from Playing.
    game->state(Game::States::Playing);
    // The counts come out as skill level plus one: 2 + 1 fire waves and 0 + 1 water wave make
    // four.
    OvBehaviour::DATAMANAGER->SetSkillLevel("Fire", 2);
    OvBehaviour::DATAMANAGER->SetSkillLevel("Water", 0);
    Wall_End* fourth = ExtraWall(42, "WallEndBig");
    auto* pf = es::Resources::LoadPrefab<es::GameObject>("Finale/EnergyWave");
    ASSERT_NE(pf, nullptr);
    auto* wave = es::Instantiate(pf, es::Vec3(0, 0, 24), es::Q::identity, map->transform())
                     ->GetComponent<EnergyWave>();
    tw->Step();
    wave->SetWave({PowerType::Fire, PowerType::Water});
    EXPECT_EQ(wave->_listCurrentWave.size(), 1u) << "the first at once";
    tw->StepSeconds(0.05f);
    EXPECT_EQ(wave->_listCurrentWave.size(), 1u) << "the next 0.1 s later";
    // Now 0.4 s have passed. The four waves are due at 0, 0.1, 0.2 and 0.3 s, so the train is
    // complete.
    tw->StepSeconds(0.35f);
    ASSERT_EQ(wave->_listCurrentWave.size(), 4u);
    EXPECT_EQ(wave->_nbWall, 4);
    EXPECT_EQ(tw->LogCount("wave : 4"), 1);
    const es::Vec3 anchor = wave->_posWave->transform()->position();
    for (int i = 0; i < 4; ++i) {
        es::GameObject* w = wave->_listCurrentWave[i].Get();
        EXPECT_NEAR(w->transform()->position().z, anchor.z - 10.0f * static_cast<float>(i), 1e-3f);
        ExpectColour(w->GetComponent<es::ParticleSystem>()->startColor.color(),
                     APowerSource::GetPowerTypeColor(i < 3 ? PowerType::Fire : PowerType::Water));
    }
    // Carried forward through the first wall (at 30; the wave's trigger reaches 0.5 ahead of it).
    es::DOMoveZ(wave->transform(), 32, 0.8f).SetEase(es::Ease::Linear);
    // The move runs from 24 to 32 at 10 units a second. With 0.5 of reach it gets to 32.5, past
    // the wall at 30 but short of the one at 34, so exactly one wave is spent.
    tw->StepSeconds(0.85f);
    EXPECT_EQ(wave->_nbWall, 3);
    EXPECT_EQ(BrokenWalls(), 1);
    EXPECT_EQ(wave->_listCurrentWave.size(), 3u);
    tw->StepSeconds(1.0f); // the rest have closed up into their slots within a second
    // Slots are counted in the shortened list: index 0 sits at the anchor again and the others
    // follow 10 units apart. Local positions are compared because the whole train has moved 8
    // units since the anchor was read.
    for (int i = 0; i < 3; ++i) {
        es::Transform* t = wave->_listCurrentWave[i]->transform();
        EXPECT_NEAR(t->localPosition().z,
                    wave->_posWave->transform()->localPosition().z - 10.0f * static_cast<float>(i), 1e-3f);
    }
    // On through the walls at 34, 38 and 42.
    es::DOMoveZ(wave->transform(), 46, 1.4f).SetEase(es::Ease::Linear);
    // 14 units in 1.4 s is again 10 units a second, and the end at 46 lies beyond the last wall at
    // 42.
    tw->StepSeconds(1.5f);
    // The count stays at 3 although four walls are down, because the extra wall is not part of it;
    // that one is asked directly.
    EXPECT_EQ(BrokenWalls(), 3);
    EXPECT_TRUE(fourth->Broken()) << "a tag that contains WallEnd breaks under the wave";
    EXPECT_EQ(wave->_nbWall, 0);
    EXPECT_EQ(game->state(), Game::States::Win);
    // The spent wave is switched off, not destroyed, so it can still be read here. Its death
    // effect hangs under the level, where switching off the wave does not hide it.
    EXPECT_FALSE(wave->gameObject()->activeSelf());
    EXPECT_NE(map->transform()->Find("WaveDeath(Clone)"), nullptr);
    test::ExpectNoFailedCalls();
}

} // namespace
