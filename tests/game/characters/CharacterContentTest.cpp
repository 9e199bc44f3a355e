// The figure templates: every part in place, the animator's parameters and key-frame events, and a
// death that falls as a ragdoll.
#include "CharactersFixture.h"

#include "engine/anim/AnimationClip.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/particles/ParticleSystem.h"

#include <set>

namespace chars_test {
namespace {

// Loads the real figure prefabs, puts them in the level and checks them from the outside: their
// parts, their animator controller, and what happens when clips play over time. Spawn() records a
// failure and returns null when a prefab is missing, so each test asserts the pointer before using
// it. Events() gathers the key-frame names from both the single clips and the blended motions of a
// controller. The later tests step the world in time, because elements, footsteps and the
// ragdoll's fall show only as frames pass.
class CharacterContentTest : public CharactersTest {
protected:
    template <class T> T* Spawn(const char* path, es::Vec3 at = {0, 0, 0}) {
        T* pf = es::Resources::LoadPrefab<T>(path);
        EXPECT_NE(pf, nullptr) << path;
        return pf ? es::Instantiate(pf, at, es::Q::identity, level) : nullptr;
    }
    // Every event name of every clip the figure's controller plays.
    static std::set<std::string> Events(const es::AnimatorController& c) {
        std::set<std::string> names;
        for (auto& s : c.states) {
            if (s.clip)
                for (auto& e : s.clip->events)
                    names.insert(e.name);
            for (auto& m : s.motions)
                for (auto& e : m.clip->events)
                    names.insert(e.name);
        }
        return names;
    }
};

TEST_F(CharacterContentTest, BothFiguresAreCompleteAndTheirLimbsStartAnimated) {
    auto* hero = Spawn<PlayerCharacter>("Characters/PlayerCharacter");
    auto* foe = Spawn<Enemy>("Characters/Enemy", {0, 0, 6});
    ASSERT_TRUE(hero && foe);
    for (Character* c : {static_cast<Character*>(hero), static_cast<Character*>(foe)}) {
        SCOPED_TRACE(c->name());
        EXPECT_TRUE(c->animator && c->rbCharacter && c->ragdoll && c->controller() && c->aggroSystem() &&
                    c->powerManager() && c->matDead && c->pfFxElectrified && c->tHand);
        es::Rigidbody* first = c->ragdoll->GetFirstRigidbody();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->name(), "Hips");
        std::vector<es::Rigidbody*> limbs;
        c->ragdoll->GetComponentsInChildren(limbs);
        // The search takes in the object it starts from, so the figure's root body is counted
        // along with the limbs.
        EXPECT_GE(limbs.size(), 8u) << "the root and seven limbs";
        for (auto* limb : limbs) {
            // The root body is left out of the check; the limbs must be kinematic so that the
            // animation, not the physics, moves them while the figure lives.
            if (limb != c->rbCharacter.Get()) {
                EXPECT_TRUE(limb->isKinematic()) << limb->name();
            }
        }
    }
    EXPECT_EQ(hero->gameObject()->tag, "Player");
    EXPECT_EQ(foe->gameObject()->tag, "EnemyKiller");
    EXPECT_EQ(foe->gameObject()->layer, es::LayerMask::NameToLayer("Enemy"));
    EXPECT_TRUE(foe->enemyPower);
    EXPECT_NE(hero->animator->controller, nullptr);
}

TEST_F(CharacterContentTest, TheControllerNamesEveryParameterAndEventTheFiguresUse) {
    auto* hero = Spawn<PlayerCharacter>("Characters/PlayerCharacter");
    ASSERT_TRUE(hero);
    const es::AnimatorController& c = *hero->animator->controller;
    using P = es::AnimatorController::ParamType;
    // The first entry spells out the pair type; the braced ones after it are converted to the same
    // type.
    for (auto [name, type] : {std::pair{"Switch", P::Trigger},
                              {"Shoot", P::Trigger},
                              {"Cast", P::Trigger},
                              {"Falling", P::Bool},
                              {"Stun", P::Bool},
                              {"Fly", P::Bool},
                              {"Spray", P::Bool},
                              {"SpeedX", P::Float},
                              {"SpeedY", P::Float}}) {
        int i = c.FindParameter(name);
        // A negative index means the name is unknown, so the test stops here rather than index the
        // parameters with it.
        ASSERT_GE(i, 0) << name;
        EXPECT_EQ(c.parameters[i].type, type) << name;
    }
    std::set<std::string> events = Events(c);
    for (const char* e : {"KeyShootProjectile", "SwitchElement", "Footstep"})
        EXPECT_TRUE(events.count(e)) << e;
}

TEST_F(CharacterContentTest, TheSwitchStompAppliesTheElementAtItsKeyFrame) {
    SetPlaying();
    auto* hero = Spawn<PlayerCharacter>("Characters/PlayerCharacter");
    ASSERT_TRUE(hero);
    player->character = hero;
    tw->Step();
    auto* body = hero->GetComponentInChildren<es::MeshRenderer>();
    hero->LaunchAnimSwitch(PowerType::Water);
    // Five frames are too few for the clip to reach its key frame, so the body must still have its
    // starting colour.
    tw->Step(5);
    EXPECT_EQ(body->material()->GetColor("_AlbedoColor"), es::Color::White()) << "not before the stomp lands";
    hero->PlayAnimation("Cast"); // a source reloaded during the stomp waits for it to land
    hero->PlayAnimation("Shoot");
    // Long enough for the stomp to land, even with the two other animations asked for in between.
    tw->StepSeconds(0.6f);
    EXPECT_EQ(body->material()->GetColor("_AlbedoColor"), APowerSource::WATER_COLOR);
    // The element's aura on the figure plays, and only that one.
    auto aura = [hero](const char* element) {
        return hero->transform()
            ->Find(std::string("Auras/") + element)
            ->gameObject()
            ->GetComponent<es::ParticleSystem>();
    };
    // Auras are found by name under the figure, so the children of "Auras" must keep the element
    // names used here.
    EXPECT_TRUE(aura("Water")->IsAlive());
    for (const char* other : {"Fire", "Rock", "Thunder"})
        EXPECT_FALSE(aura(other)->IsAlive()) << other;

    hero->UnlockAllElement(true);
    // Unlocking everything goes through the same stomp: the water colour stays until the key frame
    // and then gives way to black.
    tw->Step(5);
    EXPECT_EQ(body->material()->GetColor("_AlbedoColor"), APowerSource::WATER_COLOR);
    tw->StepSeconds(0.6f);
    EXPECT_EQ(body->material()->GetColor("_AlbedoColor"), es::Color::Black()) << "every element at once";
    // The others join the water's (which was still playing out, so it went on).
    for (const char* element : {"Fire", "Rock", "Thunder"})
        EXPECT_TRUE(aura(element)->IsAlive()) << element;
}

TEST_F(CharacterContentTest, AKilledEnemyFallsAsARagdoll) {
    auto* foe = Spawn<Enemy>("Characters/Enemy", {0, 5, 0});
    ASSERT_TRUE(foe);
    tw->Step();
    es::Rigidbody* hips = foe->ragdoll->GetFirstRigidbody();
    // The height is kept before the hit, since the figure starts in the air with no ground under
    // it. Half a second of free fall at 9.81 m/s² is about 1.2, so a drop of 0.5 is easily passed
    // once the limbs are released.
    const float before = hips->position().y;
    // The hit comes from z = -2 and the figure stands at z = 0, so the push has to go towards
    // positive z.
    foe->DamageFrom({0, 6, -2});
    tw->StepSeconds(0.5f);
    EXPECT_LT(hips->position().y, before - 0.5f);
    EXPECT_GT(hips->position().z, 0.3f) << "pushed away from the hit";
}

// The running clips step on every half loop; a step is heard only while the figure is moved, not
// while the clip winds down in place after the joystick is let go, nor once the level is over.
TEST_F(CharacterContentTest, FootstepsFromTheRunningClipsAreHeardOnlyWhileTheFigureMoves) {
    SetPlaying();
    auto* hero = Spawn<PlayerCharacter>("Characters/PlayerCharacter");
    ASSERT_TRUE(hero);
    player->character = hero;
    es::GameObject* ground = tw->Create("Ground", level);
    ground->transform()->position({0, -0.5f, 0});
    // The box is 1 high and centred at y = -0.5, so its top is at 0 where the figure stands. It
    // reaches 100 each way, far more than the figure runs here.
    ground->AddComponent<es::BoxCollider>()->size({200, 1, 200});
    const float dt = 0.02f;
    tw->StepSeconds(1, dt);
    EXPECT_EQ(SoundRequests("Footstep_Concrete"), 0) << "standing";
    hero->controller()->JoystickUpdate({0, 1});
    tw->StepSeconds(1.2f, dt);
    const int running = SoundRequests("Footstep_Concrete");
    // 1.2 s holds two loops and so four steps; asking for three leaves room for one lost while the
    // run blends in.
    EXPECT_GE(running, 3) << "two steps per 0.6 s loop";
    hero->controller()->JoystickStop();
    // A full second lets the running clip fade out; its key frames may still fire in that time but
    // must add no sound.
    tw->StepSeconds(1, dt);
    EXPECT_EQ(SoundRequests("Footstep_Concrete"), running) << "the clip winds down in place";
    hero->controller()->JoystickUpdate({0, 1});
    // Gets the figure running again, so that the level ends in the middle of a run with the
    // joystick still held.
    tw->StepSeconds(0.4f, dt);
    const int again = SoundRequests("Footstep_Concrete");
    game->state(Game::States::Lose);
    tw->StepSeconds(1.2f, dt);
    EXPECT_EQ(SoundRequests("Footstep_Concrete"), again) << "the level is over";
}

} // namespace
} // namespace chars_test
