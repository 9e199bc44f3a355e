// The pet from its template: how often it looks around, when it runs to the player and where it
// stops, its shots at the enemies it sees, and its jump along to the next step.
#include "CharactersFixture.h"

#include "game/characters/Pet.h"
#include "game/powers/FireBall.h"

#include "engine/content/Instantiate.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Image.h"

namespace chars_test {
namespace {

// Spawns the pet from its template on a flat ground and checks how it looks around, runs, shoots
// and jumps. What it knows of the player and of enemies comes from a look every quarter of a
// second, so a change in the world reaches it only at the next look, and the tests step past that
// moment before they read. Looking goes on in any state, but running and shooting wait until
// SetPlaying. Jumps come from the map's OnJump event instead and start at once.
constexpr float STEP = 0.02f; // one physics step per frame
const es::Color YELLOW{1, 0.9215686f, 0.0156863f, 1};

class PetTest : public CharactersTest {
protected:
    PetTest() {
        es::GameObject* ground = tw->Create("Ground", level);
        ground->layer = es::LayerMask::NameToLayer("Decors");
        // Puts the top of the 1 unit high box at y 0, the height at which the pet and the hero are
        // spawned.
        ground->transform()->position({0, -0.5f, 0});
        ground->AddComponent<es::BoxCollider>()->size({200, 1, 200});
    }

    PlayerCharacter* SpawnHero(es::Vec3 at) {
        auto* pf = es::Resources::LoadPrefab<PlayerCharacter>("Characters/PlayerCharacter");
        PlayerCharacter* hero = es::Instantiate(pf, at, es::Q::identity, player->transform());
        // Replaces the player's character on each call, so a test that spawns a second hero has to
        // destroy the first.
        player->character = hero;
        return hero;
    }
    Pet* SpawnPet(es::Vec3 at) {
        auto* pf = es::Resources::LoadPrefab<Pet>("Characters/Pet");
        return es::Instantiate(pf, at, es::Q::identity, level);
    }
    // A target with the enemies' tag and nothing else: the pet's balls fly through it.
    es::GameObject* Foe(es::Vec3 at) {
        es::GameObject* foe = tw->Create("Foe", level);
        foe->tag = "EnemyKiller";
        foe->transform()->position(at);
        // A collider without a body: the foe can be found but does not fall or get pushed, so the
        // angles and distances to it stay as set.
        foe->AddComponent<es::BoxCollider>();
        return foe;
    }
    int Balls() const {
        std::vector<FireBall*> balls;
        // Searches the level, since the pet's balls are parented there and not under the trash as
        // the character's are.
        level->GetComponentsInChildren(balls);
        return static_cast<int>(balls.size());
    }
    // Leaves out the height, so a pet that settles a little on the ground does not change the
    // distance.
    static float Flat(es::Vec3 a, es::Vec3 b) {
        return es::Distance(es::Vec3(a.x, 0, a.z), es::Vec3(b.x, 0, b.z));
    }
};

TEST_F(PetTest, TheTemplateHasItsBodyAnimatorTriggersAndRing) {
    Pet* pet = SpawnPet({0, 0, 0});
    ASSERT_TRUE(pet);
    // The pet finds the player by this tag, so it must not carry the tag itself.
    EXPECT_NE(pet->gameObject()->tag, "Player") << "its own scan would take it for the player";
    EXPECT_TRUE(pet->GetComponent<es::Rigidbody>() && pet->_fireBall && pet->_circle);
    EXPECT_TRUE(pet->_fireBall->GetComponent<FireBall>());
    auto* anim = pet->GetComponentInChildren<es::Animator>();
    ASSERT_TRUE(anim && anim->controller);
    for (const char* t : {"Idle", "Run", "Roll"}) {
        int i = anim->controller->FindParameter(t);
        // FindParameter gives an index, negative when the name is missing. The assert stops the
        // test before such an index is used on the next line.
        ASSERT_GE(i, 0) << t;
        EXPECT_EQ(anim->controller->parameters[i].type, es::AnimatorController::ParamType::Trigger) << t;
    }
}

// SetPlaying is left out on purpose, to show that looking does not depend on play. Looks fall at
// about 0.25 and 0.5 s, and the readings at 0.2, 0.3, 0.44 and 0.54 s lie on either side of them.
TEST_F(PetTest, ItLooksAroundFourTimesASecondInEveryState) {
    PlayerCharacter* hero = SpawnHero({0, 0, 5});
    Pet* pet = SpawnPet({0, 0, 0});
    tw->Step(10, STEP); // 0.2 s: not yet
    EXPECT_FALSE(pet->player());
    tw->Step(5, STEP); // 0.3 s: the first look
    EXPECT_EQ(pet->player(), hero->transform());
    EXPECT_NEAR(pet->distToPlayer(), 5, 0.1f);
    hero->transform()->position({0, 0, 40});
    tw->Step(7, STEP); // 0.44 s: it still knows the player from the first look
    EXPECT_EQ(pet->player(), hero->transform());
    tw->Step(5, STEP); // 0.54 s: the second look finds nobody; the distance stays the last one seen
    EXPECT_FALSE(pet->player());
    // When the player is lost, distToPlayer and followPlayer keep their last values. Code that
    // reads them must therefore check player() first, as the distance says 5 here while the hero
    // is 40 away.
    EXPECT_NEAR(pet->distToPlayer(), 5, 0.1f);
    EXPECT_TRUE(pet->followPlayer());
}

TEST_F(PetTest, ItRunsToAPlayerWithinSevenUnitsAndStopsThreeShort) {
    struct Case {
        float distance;
        bool comes;
        es::Color ring;
    };
    for (const Case& c : {Case{8, false, es::Color::White()}, Case{6, true, YELLOW}}) {
        SCOPED_TRACE(c.distance);
        PlayerCharacter* hero = SpawnHero({0, 0, c.distance});
        Pet* pet = SpawnPet({0, 0, 0});
        SetPlaying();
        tw->StepSeconds(3, STEP);
        const float d = Flat(pet->transform()->position(), hero->transform()->position());
        EXPECT_EQ(pet->_circle->color, c.ring);
        if (c.comes) {
            // The pet notices that it is near enough only at a look, and may run on for up to 0.25
            // s after crossing the 3 unit line. It therefore ends somewhere below 3, not at 3.
            EXPECT_LT(d, Pet::MIN_DIST_TO_PLAYER);
            EXPECT_GT(d, 1.5f) << "it stops at the first look within 3 units";
            EXPECT_LT(es::Magnitude(pet->GetComponent<es::Rigidbody>()->velocity()), 0.5f);
            EXPECT_NEAR(es::Angle(pet->transform()->forward(), es::V3::forward), 0, 2)
                << "it faces the player";
        } else {
            EXPECT_NEAR(d, c.distance, 0.05f);
        }
        // Both go before the next case, or the new pet could find the hero left at 8 units.
        es::Destroy(pet->gameObject());
        es::Destroy(hero->gameObject());
        tw->Step(1, STEP);
    }
}

TEST_F(PetTest, ItShootsAtASeenEnemyOnlyWhilePlayingAndAtMostOncePerFireRate) {
    // Two units away is already within the stopping distance of 3, so the pet has no reason to run
    // and stays at the origin while it shoots.
    SpawnHero({0, 0, -2});
    Pet* pet = SpawnPet({0, 0, 0});
    // Equal x and z put the foe at 45 degrees from forward, the turn checked at the end.
    es::GameObject* foe = Foe({6, 1, 6});
    tw->StepSeconds(2, STEP);
    EXPECT_EQ(pet->enemy(), foe->transform());
    EXPECT_EQ(Balls(), 0) << "no shot on the home screen";

    SetPlaying();
    std::vector<double> shots;
    for (int frame = 0, before = 0; frame < 175; ++frame) { // 3.5 s
        tw->Step(1, STEP);
        if (Balls() > before) shots.push_back(es::Time::time);
        // Taken anew each frame, so a ball that burns out lowers the count and the next shot still
        // shows as a rise.
        before = Balls();
        if (shots.size() == 1 && frame < 40) {
            EXPECT_TRUE(pet->shooting());
        }
    }
    ASSERT_EQ(shots.size(), 4u);
    for (size_t i = 1; i < shots.size(); ++i) {
        EXPECT_GT(shots[i] - shots[i - 1], pet->_fireRate);
        // A shot can only happen on a frame, so it may come a little after the fire rate has
        // passed. Two frames of 0.02 s are allowed for that, and 0.001 s for rounding.
        EXPECT_LT(shots[i] - shots[i - 1], pet->_fireRate + 2 * STEP + 1e-3);
    }
    // The ball leaves a unit above the pet on the pet's side and flies at the enemy; the pet turns
    // to face it about the vertical only.
    std::vector<FireBall*> balls;
    level->GetComponentsInChildren(balls);
    FireBall* last = balls.back();
    EXPECT_EQ(last->gameObject()->layer, pet->gameObject()->layer);
    EXPECT_EQ(last->transform()->parent(), level);
    es::Vec3 heading = es::Normalized(last->GetComponent<es::Rigidbody>()->velocity());
    // Measured from where the ball is now. On a straight path to the target, a unit above the
    // foe's origin, this direction stays the same as the ball flies. A dot product of 0.99 allows
    // about 8 degrees.
    es::Vec3 toFoe =
        es::Normalized(foe->transform()->position() + es::Vec3(0, 1, 0) - last->transform()->position());
    EXPECT_GT(glm::dot(heading, toFoe), 0.99f);
    es::Vec3 e = pet->transform()->localEulerAngles();
    EXPECT_NEAR(std::fabs(std::remainder(e.y, 360.0f)), 45, 2);
    // Angles may be reported just below a full turn: remainder makes 359.9995 into -0.0005, which
    // counts as upright.
    EXPECT_NEAR(std::remainder(e.x, 360.0f), 0, 1e-3);
    EXPECT_NEAR(std::remainder(e.z, 360.0f), 0, 1e-3);
}

TEST_F(PetTest, TheShootingPoseHoldsItBackFromRunning) {
    PlayerCharacter* hero = SpawnHero({0, 0, 6});
    Pet* pet = SpawnPet({0, 0, 0});
    es::GameObject* foe = Foe({-8, 1, 0});
    // Long enough for several looks, so the pet knows both the hero and the foe when play begins
    // and shoots on the first frame. At 6 units the hero is near enough to run to, so only the
    // pose can hold the pet back.
    tw->StepSeconds(1.1f, STEP);
    SetPlaying();
    tw->Step(1, STEP);
    ASSERT_TRUE(pet->shooting());
    es::Destroy(foe);
    // At least two looks pass, so the foe is forgotten, yet the pose from the shot still lasts. A
    // second later it has ended, and the pet must have covered more than 1 of the 6 units.
    tw->StepSeconds(0.6f, STEP);
    EXPECT_FALSE(pet->enemy());
    EXPECT_NEAR(Flat(pet->transform()->position(), {0, 0, 0}), 0, 0.05f) << "still in its pose";
    tw->StepSeconds(1.0f, STEP);
    EXPECT_FALSE(pet->shooting());
    EXPECT_LT(Flat(pet->transform()->position(), hero->transform()->position()), 5.0f) << "then it comes";
}

TEST_F(PetTest, ItJumpsAlongAtOnceWhenTheMapJumpsButNotWhileHidden) {
    SpawnHero({0, 0, -2});
    Pet* pet = SpawnPet({0, 0, 0});
    tw->Step(1, STEP);
    const es::Vec3 landing{2, 1, 12};
    game->map()->OnJump.Invoke(landing);
    float highest = 0;
    for (int i = 0; i < 50; ++i) {
        tw->Step(1, STEP);
        highest = std::max(highest, pet->transform()->position().y);
    }
    tw->Step(5, STEP);
    // Halfway along, the straight line from y 0 to y 1 is at 0.5, so the arc peaks at about 3.5. A
    // jump without the arc would not rise above 1.
    EXPECT_GT(highest, 3.0f) << "an arc 3 units over the straight line";
    EXPECT_LT(es::Distance(pet->transform()->position(), landing), 0.15f);

    pet->gameObject()->SetActive(false);
    // The pet still exists here but is inactive, so it must ignore the event. The wait is longer
    // than the jump above took, so a jump would have shown.
    game->map()->OnJump.Invoke({0, 0, 30});
    tw->StepSeconds(1.5f, STEP);
    EXPECT_LT(es::Distance(pet->transform()->position(), landing), 0.15f);
}

TEST_F(PetTest, DestroyedItStopsListeningToItsMapAndNoOtherMapLosesAListener) {
    Pet* pet = SpawnPet({0, 0, 0});
    Map* first = game->map().Get();
    // Already 1 without a step, so the pet starts listening while it is being spawned, to the map
    // that is current then.
    EXPECT_EQ(first->OnJump.ListenerCount(), 1);
    // The next level's map, current when the pet goes, with a listener of its own.
    es::GameObject* next = tw->Create("NextLevel");
    Map* second = next->AddComponent<Map>();
    int calls = 0;
    second->OnJump.AddListener([&calls](es::Vec3) { ++calls; });
    // The game's current map is changed before the pet goes. The pet has to remember the map it
    // listened to: taking its listener off game->map() would reach into the second map, whose own
    // listener must still be called once.
    game->map(second);
    es::Destroy(pet->gameObject());
    tw->Step(1, STEP);
    second->OnJump.Invoke({0, 0, 0});
    EXPECT_EQ(calls, 1);
}

} // namespace
} // namespace chars_test
