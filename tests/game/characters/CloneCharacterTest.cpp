// The clones from their template, as the clone bonus makes them: they keep their world-axis offsets
// from the player's character, turn, colour and animate with it, and the character's fire source
// shoots from each of them too.
#include "CharactersFixture.h"

#include "game/characters/CloneCharacter.h"
#include "game/powers/FireBall.h"

#include "engine/content/Instantiate.h"
#include "engine/physics/Collider.h"

namespace chars_test {
namespace {

// Builds the player's character and two clones from their templates and checks that the clones
// mirror it. The constructor lays the ground, hangs the hero under the player and has CreateClone
// make the right clone and then the left, so allClone holds them in that order. The tests then act
// on the hero alone and read the result from the clones: place, turn, colour, and the balls that
// gather in the game's trash.
constexpr float STEP = 0.02f; // one physics step per frame
const es::Vec3 LEFT_BACK{-1.5f, 0, -3};
const es::Vec3 RIGHT_BACK{1.5f, 0, -3};

class CloneCharacterTest : public CharactersTest {
protected:
    CloneCharacterTest() {
        es::GameObject* ground = tw->Create("Ground", level);
        ground->layer = es::LayerMask::NameToLayer("Decors");
        // The box is 1 high and centred at -0.5, so its top lies at y 0, where the figures stand.
        ground->transform()->position({0, -0.5f, 0});
        ground->AddComponent<es::BoxCollider>()->size({200, 1, 200});
        auto* pf = es::Resources::LoadPrefab<PlayerCharacter>("Characters/PlayerCharacter");
        hero = es::Instantiate(pf, es::Vec3(0), es::Q::identity, player->transform());
        // The character and the clone template are both set before CreateClone is called, as a
        // clone is placed relative to the one and made from the other.
        player->character = hero;
        player->prefabClone = es::Resources::LoadPrefab<es::GameObject>("Characters/Clone");
        player->CreateClone(RIGHT_BACK);
        player->CreateClone(LEFT_BACK);
    }
    PlayerCharacter* hero = nullptr;
};

TEST_F(CloneCharacterTest, ClonesKeepTheirWorldOffsetsAndCopyTheCharactersTurn) {
    ASSERT_EQ(player->allClone.size(), 2u);
    CloneCharacter* right = player->allClone[0].Get();
    CloneCharacter* left = player->allClone[1].Get();
    ASSERT_TRUE(right && left && right->anim && left->anim);
    EXPECT_TRUE(right->anim->enabled()) << "the template's animator waits for InitClone";
    EXPECT_LT(es::Distance(right->transform()->position(), RIGHT_BACK), 1e-4f) << "placed at once";

    // The quarter turn tells a world offset from a turned one. The right clone belongs near (4, 0,
    // 10) + (1.5, 0, -3) = (5.5, 0, 7); an offset that turned with the hero would be (-3, 0, -1.5)
    // and put it near (1, 0, 8.5).
    hero->transform()->SetPositionAndRotation({4, 0, 10}, es::Q::Euler(0, 90, 0));
    tw->Step(1, STEP);
    // Read after the step, since the physics may have moved the hero a little from where it was
    // put.
    const es::Vec3 at = hero->transform()->position();
    EXPECT_LT(es::Distance(right->transform()->position(), at + RIGHT_BACK), 1e-3f)
        << "the offset does not turn";
    EXPECT_LT(es::Distance(left->transform()->position(), at + LEFT_BACK), 1e-3f);
    EXPECT_LT(es::Q::Angle(left->transform()->rotation(), hero->transform()->rotation()), 0.01f);

    // No step follows, so the colour has to reach the clones within the call itself.
    hero->ChangeColor(APowerSource::WATER_COLOR);
    std::vector<es::MeshRenderer*> parts;
    left->GetComponentsInChildren(parts);
    // Without this an empty list would let the loop below pass with nothing checked.
    ASSERT_FALSE(parts.empty());
    for (auto* r : parts)
        EXPECT_EQ(r->material()->GetColor("_AlbedoColor"), APowerSource::WATER_COLOR) << r->name();
    std::vector<es::Collider*> colliders;
    left->GetComponentsInChildren(colliders);
    EXPECT_TRUE(colliders.empty()) << "nothing hits a clone";
}

TEST_F(CloneCharacterTest, TheCharactersFireSourceShootsFromEachCloneAtTheShotsKeyFrame) {
    SetPlaying();
    auto* pfSource = es::Resources::LoadPrefab<APowerSource>("Powers/FireSource");
    APowerSource* source = es::Instantiate(pfSource, es::Vec3(20, 0, 0), es::Q::identity, level);
    // Gives the new source a frame in the world before the power manager takes it over.
    tw->Step(1, STEP);
    hero->powerManager()->AddPowerSource(source);
    hero->powerManager()->UsePowerSource(source);
    tw->StepSeconds(0.5f, STEP); // the "Shoot" clip's key frame, on the character only
    std::vector<FireBall*> balls;
    game->trash->GetComponentsInChildren(balls);
    ASSERT_EQ(balls.size(), 3u) << "the character's ball and one from each clone";
    // Each flies straight ahead (the figures face world forward) from its own figure.
    for (float x : {0.0f, RIGHT_BACK.x, LEFT_BACK.x}) {
        // Balls fly along z and keep their x, so x tells which figure fired. The figures stand 1.5
        // apart and the tolerance is 0.1, so a ball can match one figure at most; three balls and
        // one match per figure rule out a double shot.
        int from = 0;
        for (FireBall* b : balls)
            from += std::fabs(b->transform()->position().x - x) < 0.1f ? 1 : 0;
        EXPECT_EQ(from, 1) << "a ball from the figure at x " << x;
    }
    // A clone's ball must be on the hero's side as well, and the layer carries the side.
    for (FireBall* b : balls)
        EXPECT_EQ(b->gameObject()->layer, hero->gameObject()->layer);
}

} // namespace
} // namespace chars_test
